#include "level/formats/episode/EpisodeFile.h"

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
#include "level/resources/ResourceSearch.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace mox {

namespace {

// The lines of the default episode file; "%s" on the level line stands for the JKL name.
constexpr std::array<std::string_view, 15> kDefaultLines = {
    "\"New Level\"",
    "# Title must be first line.  A translated version is looked up in jkStrings.uni",
    "# Please use TABs for alignment!",
    "",
    "TYPE  1  # single-player",
    "",
    "SEQ   1",
    "",
    "# <lightpow> and <darkpow> are the inventory bin numbers for that power.",
    "",
    kEpisodeColumns,
    "",
    "10:      1     1        LEVEL    %s   0           0           -1    -1    # Level 1: NewLevel",
    "",
    "end",
};

// The next line that is not empty once cut at "#" and trimmed; false at the end of the file.
bool NextLine(TTextFile& f, std::string& line) {
  while (!f.Eof()) {
    line = f.Readln();
    StripComment(line);
    line = std::string(TrimBlanks(line));
    if (!line.empty()) return true;
  }
  return false;
}

// The number a word starts with (a sign and digits), as the sequence line's "10:" gives 10;
// 0 when it starts with none.
int LeadingInt(std::string_view word) {
  size_t n = 0;
  if (n < word.size() && (word[n] == '-' || word[n] == '+')) ++n;
  while (n < word.size() && word[n] >= '0' && word[n] <= '9')
    ++n;
  int32_t value = 0;
  if (!ValInt(word.substr(0, n), value)) value = 0;
  return value;
}

// A sequence line: "%d %d %d %s %s %d %d %d %d" in field order, the line number read up to its
// colon; fields the line lacks keep their defaults.
TJKRec ReadSequence(const std::string& line) {
  TJKRec rec;
  std::string lineNo;
  SScanF(line, "%s %d %d %s %s %d %d %d %d", lineNo, rec.cd, rec.level, rec.type, rec.file,
         rec.lightpow, rec.darkpow, rec.gotoA, rec.gotoB);
  rec.line = LeadingInt(lineNo);
  return rec;
}

} // namespace

TJKRec DefaultSequence(const std::string& jklName) {
  TJKRec rec;
  rec.line = 10;
  rec.cd = 0;
  rec.level = 1;
  rec.type = "LEVEL";
  rec.file = jklName;
  return rec;
}

bool LoadEpisode(const std::string& path, TEpisode& episode) {
  std::unique_ptr<TFile> file;
  try {
    file = OpenFileByName(path);
  } catch (const std::exception&) {
    // A file that is there but cannot be read must not pass for a missing one.
    if (GameDiskFileExists(path)) throw;
    return false;
  }
  TTextFile f(std::move(file));
  std::string line;
  if (NextLine(f, line)) {
    // The name stands between double quotes.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
      line = line.substr(1, line.size() - 2);
    episode.Name = line;
  }
  if (NextLine(f, line)) SScanF(line, "TYPE %d", episode.Type);
  int32_t count = 0;
  if (NextLine(f, line)) SScanF(line, "SEQ %d", count);
  for (int i = 0; i < count && NextLine(f, line); ++i) {
    if (SameText(GetWord(line, 1), "END")) break;
    episode.Seqs.push_back(ReadSequence(line));
  }
  return true;
}

std::string EpisodeText(const TEpisode& episode) {
  std::string text;
  const auto add = [&text](const std::string& line) {
    text += line;
    text += "\r\n";
  };
  add("\"" + episode.Name + "\"");
  add("");
  add(Format("TYPE %d", episode.Type));
  add("");
  add(Format("SEQ %d", static_cast<int>(episode.Seqs.size())));
  add("");
  add(kEpisodeColumns);
  add("");
  for (const TJKRec& r : episode.Seqs)
    add(Format("%d:\t%d\t%d\t%s\t%s\t%d\t%d\t%d\t%d", r.line, r.cd, r.level, r.type, r.file,
               r.lightpow, r.darkpow, r.gotoA, r.gotoB));
  add("");
  add("end");
  return text;
}

std::string EpisodeFault(const TEpisode& episode) {
  // The name stands between the double quotes of the first line.
  std::string fault = QuotedTextFault(episode.Name);
  if (fault.empty()) fault = QuotedLengthFault(episode.Name, 2);
  if (!fault.empty()) return "The episode name " + fault;
  // The type and the file are read as the fourth and fifth words of their line.
  for (size_t i = 0; i < episode.Seqs.size(); ++i) {
    const TJKRec& r = episode.Seqs[i];
    const char* what = "type";
    fault = SequenceWordFault(r.type);
    if (fault.empty()) {
      what = "file name";
      fault = SequenceWordFault(r.file);
    }
    if (!fault.empty())
      return SPrintF("Sequence %d (line %d): the %s %s", static_cast<int>(i + 1), r.line, what,
                     fault);
  }
  return {};
}

void AddEpisodeToGroup(TReplacingGroup& group, const std::string& path, const TEpisode& episode) {
  if (const std::string fault = EpisodeFault(episode); !fault.empty())
    throw EMoxError(fault + ": " + path + " was not written");
  group.AddText(path, EpisodeText(episode));
}

void SaveEpisode(const std::string& path, const TEpisode& episode) {
  TReplacingGroup group;
  AddEpisodeToGroup(group, path, episode);
  group.Commit();
}

std::string DefaultEpisodeText(const std::string& jklName) {
  std::string text;
  for (std::string_view line : kDefaultLines) {
    // The name is put in place of the marker, never used as a format.
    const size_t at = line.find("%s");
    if (at == std::string_view::npos) {
      text += line;
    } else {
      text += line.substr(0, at);
      text += jklName;
      text += line.substr(at + 2);
    }
    text += "\r\n";
  }
  return text;
}

bool WriteDefaultEpisode(const std::string& folder, const std::string& jklName) {
  const std::string path = folder + "episode.jk";
  std::error_code ec;
  if (std::filesystem::exists(ResolveDiskPath(path), ec)) return false;
  if (const std::string fault = SequenceWordFault(jklName); !fault.empty()) {
    PanMessage(mkWarning, "The default " + path + " was not written: the level's JKL name " +
                              jklName + " " + fault + ", which episode.jk cannot store");
    return false;
  }
  WriteTextFile(path, DefaultEpisodeText(jklName));
  return true;
}

} // namespace mox
