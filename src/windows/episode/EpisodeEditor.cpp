#include "windows/episode/EpisodeEditor.h"

#include "editor/main/MoxMain.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/files/ReplacingGroup.h"
#include "level/formats/episode/EpisodeTexts.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"

#include <filesystem>

namespace mox {

namespace {

constexpr char kEpisodeCaption[] = "Episode Editor";

// The memo's first line.
std::string FirstLine(const std::string& memo) {
  std::string line = memo.substr(0, memo.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Shows the refusal, if there is one; true when there was.
bool Refused(const std::string& message) {
  if (message.empty()) return false;
  MsgBox(message, kEpisodeCaption, MB_OK | MB_ICONERROR);
  return true;
}

} // namespace

std::string EpisodeNameFault(std::string_view name) {
  std::string fault = QuotedTextFault(name);
  return fault.empty() ? QuotedLengthFault(name, 2) : fault;
}

std::string CogStringFault(std::string_view text, std::string_view other) {
  std::string fault = QuotedTextFault(text);
  return fault.empty() ? QuotedLengthFault(text, kCogStringLineRest + other.size()) : fault;
}

std::array<std::string, 5> SequenceRow(const TJKRec& rec) {
  return {std::to_string(rec.line) + ":", rec.file, std::to_string(rec.level),
          std::to_string(rec.gotoA), std::to_string(rec.gotoB)};
}

std::string TypeOfFile(const std::string& file, const std::string& type) {
  const std::string ext = UpperCase(ExtractFileExt(file));
  if (ext == ".JKL") return "LEVEL";
  if (ext == ".SMK" || ext == ".SAN") return "CUT";
  return type;
}

std::string LoadTextRest(const std::string& memo) {
  std::string rest = " ";
  size_t at = memo.find('\n');
  while (at != std::string::npos) {
    const size_t next = memo.find('\n', at + 1);
    std::string line = memo.substr(at + 1, next == std::string::npos ? next : next - at - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rest += line;
    rest += ' ';
    at = next;
  }
  return rest;
}

TEpisodeEditor::TEpisodeEditor(TMoxMain& main) : main_(main) {}

bool TEpisodeEditor::Open() {
  if (ProjectDir.empty()) {
    PanMessage(mkError, "Save level first");
    return false;
  }
  Close();
  TEpisode episode{Name, Type, {}};
  bool read = false;
  try {
    Strings.LoadFromFile(FindProjectFile("cogstrings.uni"));
    read = LoadEpisode(ProjectDir + "episode.jk", episode);
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
    Close();
    return false;
  }
  if (read) {
    Name = episode.Name;
    Type = episode.Type;
    Seqs = std::move(episode.Seqs);
  }
  // The list always has a sequence to select, add after and edit.
  if (Seqs.empty()) Seqs.push_back(DefaultSequence(main_.GetJKLName()));
  opened_ = TEpisode{Name, Type, Seqs};
  openedStrings_ = Strings;
  return true;
}

bool TEpisodeEditor::Changed(const std::string& name, int type) const {
  if (name != opened_.Name || type != opened_.Type || Seqs != opened_.Seqs) return true;
  // Texts compare as the editor shows them, without their outer blanks, and a key that is not
  // there as an empty text: "Update" of fields left as they were stores all three keys of the
  // level, the second part of the load text with a blank at each end, and changes nothing.
  const auto differ = [](const TCOGStrings& a, const TCOGStrings& b) {
    for (int i = 0; i < a.Count(); ++i)
      if (TrimBlanks(a.Text(i)) != TrimBlanks(b.GetString(a.Key(i)))) return true;
    return false;
  };
  return differ(Strings, openedStrings_) || differ(openedStrings_, Strings);
}

bool TEpisodeEditor::Save() {
  const TEpisode episode{Name, Type, Seqs};
  // The name is typed in the window; the rest reaches the writers as the Update stored it or as
  // a hand-edited file gave it.
  if (Refused(TextRefusal("The episode name", EpisodeNameFault(Name), "episode.jk"))) return false;
  const std::string episodePath = ProjectDir + "episode.jk";
  const std::string stringsPath = ProjectDir + "misc\\cogstrings.uni";
  if (const std::string fault = EpisodeFault(episode); !fault.empty()) {
    PanMessage(mkError, fault + ": " + episodePath + " was not written");
    return false;
  }
  if (const std::string fault = Strings.WriteFault(); !fault.empty()) {
    PanMessage(mkError, "Couln't create " + stringsPath + ": " + fault);
    return false;
  }
  // The episode and its strings are replaced together or not at all; the table then lives in
  // "misc" alone, as a copy in the project folder would be found first.
  TReplacingGroup group;
  std::string preparing = episodePath; // the file being prepared, until the group tells
  const std::string rootStrings = ProjectDir + "cogstrings.uni";
  try {
    AddEpisodeToGroup(group, episodePath, episode);
    preparing = stringsPath;
    Strings.AddToGroup(group, stringsPath);
    group.AddRemoval(rootStrings);
    group.Commit();
  } catch (const std::exception& e) {
    const bool told = !group.Failed().empty();
    const std::string failed = told ? group.Failed() : preparing;
    std::string message = e.what();
    if (failed == stringsPath) {
      message = "Couln't create " + stringsPath + ": " + (told ? group.Reason() : message);
      if (group.Restored()) message += "; " + episodePath + " was left as it was";
    } else if (failed == rootStrings && group.Restored()) {
      message += "; " + episodePath + " and " + stringsPath + " were left as they were";
    }
    PanMessage(mkError, message);
    return false;
  }
  return true;
}

void TEpisodeEditor::Close() {
  Seqs.clear();
  Strings.Clear();
}

TSeqFields TEpisodeEditor::SeqFields(int i) const {
  TSeqFields f;
  if (i < 0 || i >= static_cast<int>(Seqs.size())) return f;
  f.Rec = Seqs[static_cast<size_t>(i)];
  f.LevelName = Strings.GetString(LevelNameKey(f.Rec.file));
  f.LoadText = Strings.GetString(LoadTextKey(f.Rec.file, 0));
  // The second part is stored with a blank at each end; shown without them, an unchanged text
  // is stored as it was.
  const std::string rest(TrimBlanks(Strings.GetString(LoadTextKey(f.Rec.file, 1))));
  if (!rest.empty()) f.LoadText += "\n" + rest;
  return f;
}

bool TEpisodeEditor::StoreSeq(int i, const TSeqFields& fields) {
  if (i < 0 || i >= static_cast<int>(Seqs.size())) return false;
  // The type and the file are words of the sequence's line; the string table keeps its texts
  // between double quotes, and the memo's line breaks become blanks.
  const TJKRec& typed = fields.Rec;
  const std::string first = FirstLine(fields.LoadText);
  const std::string rest = LoadTextRest(fields.LoadText);
  const std::string loadFault = CogStringFault(first, LoadTextKey(typed.file, 0));
  if (Refused(TextRefusal("The type", SequenceWordFault(typed.type), "episode.jk")) ||
      Refused(TextRefusal("The file name", SequenceWordFault(typed.file), "episode.jk")) ||
      Refused(TextRefusal("The level name",
                          CogStringFault(fields.LevelName, LevelNameKey(typed.file)),
                          "cogstrings.uni")) ||
      Refused(TextRefusal("The load text",
                          loadFault.empty() ? CogStringFault(rest, LoadTextKey(typed.file, 1))
                                            : loadFault,
                          "cogstrings.uni")))
    return false;
  TJKRec& rec = Seqs[static_cast<size_t>(i)];
  rec = fields.Rec;
  Strings.AddString(LevelNameKey(rec.file), fields.LevelName);
  Strings.AddString(LoadTextKey(rec.file, 0), first);
  Strings.AddString(LoadTextKey(rec.file, 1), rest);
  return true;
}

int TEpisodeEditor::Add(int selected) {
  if (selected < 0 || selected >= static_cast<int>(Seqs.size())) return -1;
  const TJKRec& after = Seqs[static_cast<size_t>(selected)];
  TJKRec rec = DefaultSequence(main_.GetJKLName());
  rec.line = after.line + 1;
  rec.level = after.level + 1;
  Seqs.insert(Seqs.begin() + selected + 1, rec);
  return selected + 1;
}

int TEpisodeEditor::Delete(int selected) {
  if (selected < 0 || selected >= static_cast<int>(Seqs.size())) return -1;
  if (Seqs.size() == 1) {
    MsgBox("Only one left!", kEpisodeCaption, MB_OK);
    return -1;
  }
  Seqs.erase(Seqs.begin() + selected);
  return selected > 0 ? selected - 1 : 0;
}

void TEpisodeEditor::CreateStartupCog(int selected) {
  if (selected < 0 || selected >= static_cast<int>(Seqs.size())) return;
  const TJKRec& rec = Seqs[static_cast<size_t>(selected)];
  if (!SameText(rec.type, "LEVEL")) {
    MsgBox("Select a level first", "Episode editor", MB_OK);
    return;
  }
  // Only the file's name counts, so the script always lands in the project folder, whatever
  // folders the episode file gives.
  const std::string cogName = ChangeFileExt(ExtractFileName(rec.file), "_start.cog");
  if (!MakeMasterCOG || !MakeMasterCOG(Strings, rec.level * 1000, ProjectDir + cogName)) return;
  if (!SameText(rec.file, main_.GetJKLName())) return;
  for (int i = 0; i < Level->Cogs.Count(); ++i)
    if (SameText(Level->Cogs[i]->FileName, cogName)) return;
  auto cog = std::make_unique<TCOG>();
  cog->FileName = cogName;
  Level->Cogs.Add(std::move(cog));
  if (main_.FileParts.RefreshCogList) main_.FileParts.RefreshCogList();
  main_.LevelChanged();
}

} // namespace mox
