#include "level/formats/episode/CogStrings.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/ReplacingGroup.h"
#include "level/files/TextFile.h"
#include "level/files/TextWriter.h"
#include "level/formats/episode/EpisodeTexts.h"

#include <algorithm>
#include <exception>

namespace mox {

namespace {

// s without any double quote.
std::string WithoutQuotes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

// Whether s holds a double quote other than one at its start or its end, which enclose it.
bool HasInnerQuote(std::string_view s) {
  if (!s.empty() && s.front() == '"') s.remove_prefix(1);
  if (!s.empty() && s.back() == '"') s.remove_suffix(1);
  return s.find('"') != std::string_view::npos;
}

} // namespace

bool TCOGStrings::Find(std::string_view key, size_t& at) const {
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const auto& entry, std::string_view k) { return CompareText(entry.first, k) < 0; });
  at = static_cast<size_t>(it - entries_.begin());
  return it != entries_.end() && CompareText(it->first, key) == 0;
}

int TCOGStrings::IndexOf(std::string_view key) const {
  size_t at = 0;
  return Find(key, at) ? static_cast<int>(at) : -1;
}

int TCOGStrings::AddString(std::string_view key, std::string text) {
  if (key.empty()) return -1;
  size_t at = 0;
  if (Find(key, at))
    entries_[at].second = std::move(text);
  else
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                    {UpperCase(key), std::move(text)});
  return static_cast<int>(at);
}

std::string TCOGStrings::GetString(std::string_view key) const {
  size_t at = 0;
  return Find(key, at) ? entries_[at].second : std::string();
}

void TCOGStrings::DeleteString(std::string_view key) {
  size_t at = 0;
  if (Find(key, at)) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
}

void TCOGStrings::Delete(int i) {
  if (i >= 0 && i < Count()) entries_.erase(entries_.begin() + i);
}

void TCOGStrings::LoadFromFile(const std::string& path) {
  if (path.empty()) return;
  TTextFile f(OpenFileByName(path));
  Clear();
  int32_t count = 0;
  SScanF(f.Readln(), "MSGS %d", count);
  int read = 0;
  std::string line;
  while (read < count && !f.Eof()) {
    line = f.Readln();
    StripComment(line);
    std::string_view rest = line;
    const std::string_view word = TakeToken(rest);
    if (SameText(word, "END")) break;
    if (word.empty()) continue;
    std::string_view key = word;
    // A quoted key that does not close within its first word runs to its closing quote, so a
    // key of several words (or a lone quote before it) is read whole.
    if (word.front() == '"' && (word.size() == 1 || word.back() != '"')) {
      const size_t open = static_cast<size_t>(word.data() - line.data());
      const size_t close = line.find('"', open + 1);
      key = std::string_view(line).substr(open + 1, close == std::string::npos ? std::string::npos
                                                                               : close - open - 1);
      rest = close == std::string::npos ? std::string_view()
                                        : std::string_view(line).substr(close + 1);
    }
    const std::string name(TrimBlanks(WithoutQuotes(key)));
    TakeToken(rest); // the unused number
    const std::string_view text = TrimBlanks(rest);
    // The file cannot hold a double quote inside a key or a text (nothing escapes it): it is
    // dropped, and the designer told where, as the next save will not write it back.
    if (HasInnerQuote(key) || HasInnerQuote(text))
      PanMessage(mkWarning,
                 SPrintF("%s: line %d: the double quotes inside the %s of %s are dropped, as the "
                         "file cannot hold them",
                         path, f.LineNo, HasInnerQuote(key) ? "key" : "text", name));
    AddString(name, WithoutQuotes(text));
    ++read;
  }
}

std::string TCOGStrings::FileText() const {
  std::string text = Format("MSGS %d", Count()) + "\r\n\r\n";
  text += "#  \"<key>\"     <unused number>   \"<string>\"\r\n\r\n";
  for (const auto& [key, value] : entries_)
    text += "\"" + key + "\" 0 \"" + value + "\"\r\n";
  text += "\r\nEND\r\n";
  return text;
}

std::string TCOGStrings::WriteFault() const {
  // Keys and texts stand between double quotes, which no escape can hold, on lines the reader
  // cuts at "#" and at its longest line; it trims the key.
  for (const auto& [key, text] : entries_) {
    // A line too long is the text's fault, unless the key alone fills it.
    std::string fault = QuotedTextFault(key);
    if (fault.empty() && TrimBlanks(key) != key) fault = "has a blank at its start or end";
    if (fault.empty()) fault = QuotedLengthFault(key, kCogStringLineRest);
    if (!fault.empty()) return "the key " + key + " " + fault;
    fault = QuotedTextFault(text);
    if (fault.empty()) fault = QuotedLengthFault(text, kCogStringLineRest + key.size());
    if (!fault.empty()) return "the text of " + key + " " + fault;
  }
  return {};
}

void TCOGStrings::AddToGroup(TReplacingGroup& group, const std::string& path) const {
  if (entries_.empty()) {
    group.AddRemoval(path);
    return;
  }
  if (const std::string fault = WriteFault(); !fault.empty()) throw EMoxError(fault);
  if (const std::string folder = ExtractFilePath(path); !folder.empty())
    group.AddFolder(ResolveDiskPath(folder));
  group.AddText(path, FileText());
}

bool TCOGStrings::SaveToFile(const std::string& path) const {
  TReplacingGroup group;
  try {
    AddToGroup(group, path);
    group.Commit();
  } catch (const std::exception& e) {
    PanMessage(mkError, "Couln't create " + path + ": " +
                            (group.Failed().empty() ? e.what() : group.Reason()));
    return false;
  }
  return true;
}

std::string LevelNameKey(const std::string& file) {
  return ChangeFileExt(file, "");
}

std::string LoadTextKey(const std::string& file, int part) {
  return LevelNameKey(file) + (part == 0 ? "_TEXT_00" : "_TEXT_01");
}

} // namespace mox
