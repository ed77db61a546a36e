/*
 * Shared steps of the imports: opening and closing a file with failures reported as Errors,
 * bounding the numbers read, wording the errors that stop a reading at a line, and handing a built
 * level to the open one. The open level changes only when UnwritableSectors finds no sector in the
 * built one that the level files cannot hold.
 */
#include "level/formats/imports/ImportFiles.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/formats/level/JklPooling.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mox {

std::unique_ptr<TLECTextFile> OpenImportFile(const std::string& path) {
  try {
    // Any exception from opening becomes an Error and a null result, so callers must check for
    // null before reading.
    return std::make_unique<TLECTextFile>(OpenFileByName(path));
  } catch (const std::exception& e) {
    PanMessage(mkError, ImportErrorText(e, path));
    return nullptr;
  }
}

void CloseImportFile(TTextFile& f, const std::string& path) {
  try {
    f.FClose();
  } catch (const std::exception& e) {
    PanMessage(mkError, ImportErrorText(e, path));
  }
}

bool IsImportableNumber(double value, double scale) {
  // Both bounds are checked. With scale 1e-3, a value of 1e7 passes the first bound but becomes
  // 1e10 after the division and is refused. A scale of zero refuses every value, since the
  // quotient is infinite or NaN and neither compares as at most 1e9.
  return std::isfinite(value) && std::fabs(value) <= 1e9 && std::fabs(value / scale) <= 1e9;
}

bool FileTellsApart(double a, double b) {
  return ComparePoolAxis(a, b, kPoolVertexTolerance[0]) != 0;
}

void CheckImportNumber(double value, double scale, std::string_view field) {
  if (!IsImportableNumber(value, scale))
    throw EConvertError(std::string(field) + " is not a number the level can hold");
}

bool EndsBeforeFields(std::string_view line, std::string_view format) {
  // The same scan with every conversion taking its word as text: the last one finds none.
  std::string words(format);
  size_t count = 0;
  // Each '%' and the character after it become "%s"; for "%d %f" that gives "%s %s" and a count of
  // 2.
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == '%') {
      words[++i] = 's';
      ++count;
    }
  if (count == 0) return false;
  std::vector<std::string> fields(count);
  std::vector<TScanVar> vars(fields.begin(), fields.end());
  SScanFArgs(line, words, vars);
  // The fields start empty, so for "%d %d" and the line "12" the second field is still empty and
  // the line ends before it.
  return fields.back().empty();
}

void ReportConversionError(const TTextFile& f) {
  PanMessage(mkError, SPrintF("Conversion error at line %d in file %s", f.LineNo, f.GetFullName()));
}

std::string ImportErrorText(const std::exception& e, const std::string& path) {
  const std::string message = e.what();
  if (dynamic_cast<const EInOutError*>(&e) && message.find(path) == std::string::npos)
    return message + " " + path;
  return message;
}

void ReportLineError(const std::string& path, int lineNo, std::string_view message) {
  PanMessage(mkError, SPrintF("File %s: Error at line %d: %s", path, lineNo, message));
}

void ReportReadError(const std::exception& e, const std::string& path, int lineNo) {
  if (dynamic_cast<const EConvertError*>(&e))
    ReportLineError(path, lineNo, e.what());
  else
    PanMessage(mkError, ImportErrorText(e, path));
}

bool TakeImportedLevel(TJKLevel& level, TJKLevel& built, const std::string& path,
                       const std::function<std::string(int)>& source) {
  const std::vector<TUnwritableSector> faults = UnwritableSectors(built);
  if (faults.empty()) {
    level.TakeContents(built);
    return true;
  }
  const TUnwritableSector& first = faults.front();
  std::string text = "Can't import " + path + ": " + first.Fault + ".";
  // The source is optional: a null function or an empty answer adds no sentence.
  if (const std::string from = source ? source(first.Sector) : std::string(); !from.empty())
    text += SPrintF(" Sector %d is made from %s.", first.Sector, from);
  if (faults.size() > 1) {
    // The others by their numbers, the first ten of them.
    constexpr size_t kNamed = 10;
    std::string others;
    const size_t named = std::min(faults.size() - 1, kNamed);
    // The numbers are joined with ", ", with " and " before the last only when every other fault
    // is named. Sectors 5, 9 and 12 read "5, 9 and 12". With twelve others, the first ten are
    // comma-joined and " and 2 more" follows.
    for (size_t i = 1; i <= named; ++i)
      others += (i == 1 ? "" : i == faults.size() - 1 ? " and " : ", ") +
                std::to_string(faults[i].Sector);
    if (faults.size() - 1 > named)
      others += SPrintF(" and %d more", static_cast<int>(faults.size() - 1 - named));
    text += (faults.size() == 2 ? " Sector " : " Sectors ") + others + " cannot be saved either.";
  }
  PanMessage(mkError, text + " No level file could hold the level it would make, so the open "
                             "level stays as it is");
  return false;
}

} // namespace mox
