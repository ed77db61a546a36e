#pragma once
// The Episode Editor's logic: the project's "episode.jk" with its sequences, and the string table
// "cogstrings.uni" with the level names and load texts of its levels, read when the editor
// starts and written on OK; the sequence commands (update, add, delete, the file type from the
// picked file) and the start-up COG of a level through the master COG generator. The Qt form
// (TEpisodeEdit) shows the fields and calls these.

#include "level/formats/episode/CogStrings.h"
#include "level/formats/episode/EpisodeFile.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

class TMoxMain;

// What the sequence editors show of one sequence.
struct TSeqFields {
  TJKRec Rec;
  std::string LevelName; // the text of the level's name key
  std::string LoadText;  // the load text's two parts, the second on the lines below the first
};

// The texts of a sequence's row in the list: the line number and ":", the file, the level
// number, gotoA and gotoB.
std::array<std::string, 5> SequenceRow(const TJKRec& rec);
// The type the picked file's extension gives: "LEVEL" for ".jkl", "CUT" for ".smk" and ".san"
// (any case); type unchanged for any other.
std::string TypeOfFile(const std::string& file, const std::string& type);
// The load text's second part as the string table stores it: every line after the first, each
// following a blank where its line break was, and one more blank at the end.
std::string LoadTextRest(const std::string& memo);
// Why the episode's name cannot stand between the quotes of the first line of "episode.jk", or
// empty when it can (QuotedTextFault, or too long for the line).
std::string EpisodeNameFault(std::string_view name);
// Why a key or a text of the string table cannot stand between the quotes of its line of
// "cogstrings.uni" beside `other` (its text, or its key), or empty when it can.
std::string CogStringFault(std::string_view text, std::string_view other);

class TEpisodeEditor {
public:
  // The main window is referred to and must outlive the editor.
  explicit TEpisodeEditor(TMoxMain& main);

  // The editor's start: without a project folder the Error "Save level first" and false. Else
  // the string table is read from "cogstrings.uni" as the project search finds it, and the
  // episode from the project folder's "episode.jk": without one (or one without sequences) it
  // has the one default sequence and keeps its name and type. False, with an Error, when the
  // string table or the episode is there but cannot be read, so that OK never replaces it.
  bool Open();
  // OK: writes "episode.jk" and "misc\cogstrings.uni" into the project folder and deletes the
  // project folder's own "cogstrings.uni", all together or none (TReplacingGroup). False, with
  // an Error naming the file and the reason, when a file could not be written or put in place
  // (every file is then as it was, and the editor stays open), or when a sequence or the table
  // holds what its file cannot (from a hand-edited file); with a message box captioned "Episode
  // Editor", writing nothing, when the name cannot be written (EpisodeNameFault).
  bool Save();
  // The editor's end: the sequences and the string table are dropped.
  void Close();
  // Whether the episode differs from what Open read: the name and type the form shows, the
  // sequences or the string table.
  bool Changed(const std::string& name, int type) const;

  // The fields of sequence i.
  TSeqFields SeqFields(int i) const;
  // "Update": the fields go into sequence i, the level name and the load text into the table.
  // A type or file name that cannot be one word of its line (SequenceWordFault), and a level
  // name or load text that cannot be a text of the table (CogStringFault), is refused with a
  // message box captioned "Episode Editor", and nothing changes; false then.
  bool StoreSeq(int i, const TSeqFields& fields);
  // "Add" after sequence `selected`: line and level one more, the open level's JKL file, type
  // "LEVEL", no powers, no gotos. The new sequence's index, or -1 with none selected.
  int Add(int selected);
  // "Delete": removes sequence `selected` unless it is the only one ("Only one left!"). The
  // index to select afterwards (the previous sequence, or the one now first), or -1 when
  // nothing was removed.
  int Delete(int selected);
  // "Create StartUp COG" for sequence `selected`: a level's master COG through MakeMasterCOG,
  // written into the project folder as the file's name with "_start.cog" in place of its
  // extension and placed in the open level when the sequence is that level and no placed COG
  // has that name yet. A sequence that is not a level gives "Select a level first".
  void CreateStartupCog(int selected);

  // The master COG generator: runs it on the table for a goal base and a file; true when it
  // wrote the file. None: nothing is generated.
  std::function<bool(TCOGStrings& strings, int goalBase, const std::string& path)> MakeMasterCOG;

  // The episode's name and type are kept between uses (empty and 0 before the first).
  std::string Name;
  int Type = 0;
  std::vector<TJKRec> Seqs;
  TCOGStrings Strings;

private:
  TMoxMain& main_;
  // The episode as Open read it, against which Changed compares.
  TEpisode opened_;
  TCOGStrings openedStrings_;
};

} // namespace mox
