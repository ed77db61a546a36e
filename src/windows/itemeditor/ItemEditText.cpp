/*
 * Turns the item editor's typed texts into numbers, and colour components into texts and colour
 * dialog bytes. ScanNumbers is the shared word reader that ScanTriple and ParseFrameText build on.
 */
#include "windows/itemeditor/ItemEditText.h"

#include "level/base/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace mox {

std::vector<std::optional<double>> ScanNumbers(std::string_view text, int count) {
  std::vector<std::optional<double>> numbers;
  // Each GetWordFrom call returns the position the next search starts from, so the words are read
  // in turn. The result has exactly count entries, and none when count is zero or less.
  int pos = 1;
  for (int i = 0; i < count; ++i) {
    std::string word;
    pos = GetWordFrom(text, pos, word);
    double d = 0.0;
    if (!word.empty() && SScanF(word, "%f", d))
      numbers.emplace_back(d);
    else
      numbers.emplace_back(std::nullopt);
  }
  return numbers;
}

bool ScanTriple(std::string_view text, double& a, double& b, double& c) {
  const std::vector<std::optional<double>> n = ScanNumbers(text, 3);
  if (!n[0] || !n[1] || !n[2]) return false;
  a = *n[0];
  b = *n[1];
  c = *n[2];
  return true;
}

std::string ColorText(double r, double g, double b, int decimals) {
  const std::string one = "%." + std::to_string(decimals) + "f";
  return SPrintF(one + " " + one + " " + one, r, g, b);
}

int ColorByte(double c) {
  if (!(c > 0.0)) return 0; // also NaN
  // Values above 1 are limited first; e.g. 0.502 gives lround(128.01) = 128.
  return static_cast<int>(std::lround(std::min(c, 1.0) * 255.0));
}

bool ParseFrameText(std::string_view text, std::vector<std::optional<double>>& numbers) {
  if (text.empty() || text.front() != '(') return false;
  const std::size_t close = text.find(')');
  // find gives the first ')', so requiring it to be last also refuses a text with no ')' (npos)
  // and one with a second ')'.
  if (close != text.size() - 1) return false;
  std::string blanked(text);
  for (char& c : blanked)
    if (c == '(' || c == ')' || c == '/' || c == ':' || c == '\\') c = ' ';
  numbers = ScanNumbers(blanked, 6);
  return true;
}

} // namespace mox
