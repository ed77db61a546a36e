// Timing helpers for reports of how long an operation took.

#include "level/base/FloatText.h"
#include "level/base/TextUtils.h"

#include <chrono>
#include <ctime>

namespace mox {

int GetMSecs() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The remainder is negative for clocks before the epoch, which the next line corrects.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  if (ms < 0) ms += 1000;
  // The result stays below 86400000; for example, 13:05:07.250 gives 47107250.
  return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 + ms;
}

int MSecsBetween(int start, int stop) {
  // A start of 86399000 and a stop of 1000 give 2000.
  return stop < start ? stop - start + 86400000 : stop - start;
}

std::string DurationText(int ms) {
  std::string text;
  // For 3723004, this produces 1 hour, 2 mins, 3 secs and 4 ms. Any unit below one is left out,
  // except the milliseconds, which always appear.
  if (ms >= 3600000) text = IntText(ms / 3600000) + " hours ";
  int r = ms % 3600000;
  if (r >= 60000) text += IntText(r / 60000) + " mins ";
  int s = r % 60000;
  if (s >= 1000) text += IntText(s / 1000) + " secs ";
  text += IntText(s % 1000) + " ms";
  return text;
}

} // namespace mox
