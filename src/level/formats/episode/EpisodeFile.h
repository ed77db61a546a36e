#pragma once
// The episode file "episode.jk": the game's list of the levels and cut scenes of an episode with
// their order and branching. Read and written by the Episode Editor; the level file commands
// write the default one into a project folder that has none.

#include <string>
#include <vector>

namespace mox {

class TReplacingGroup;

// One sequence line of the episode, fields in file order.
struct TJKRec {
  int line = 0;     // the line number other lines jump to
  int cd = 0;       // the CD number
  int level = 0;    // the level number
  std::string type; // "LEVEL", "CUT" or "DECIDE"
  std::string file; // the level or cut-scene file name
  int lightpow = 0; // the light force power granted
  int darkpow = 0;  // the dark force power granted
  int gotoA = -1;   // the line numbers to go to (-1 none)
  int gotoB = -1;
  bool operator==(const TJKRec&) const = default;
};

// The episode's name, type and sequences.
struct TEpisode {
  std::string Name;
  int Type = 0;
  std::vector<TJKRec> Seqs;
};

// The column comment of the sequence lines, as both the default file and the editor write it.
inline constexpr char kEpisodeColumns[] =
    "# <line> <cd>  <level>  <type>   <file>         <lightpow>  <darkpow>   <gotoA>  <gotoB>";

// The sequence a new episode starts with, and the one the editor adds after another: line 10,
// CD 0, level 1, "LEVEL", the level's JKL name, no powers, no gotos.
TJKRec DefaultSequence(const std::string& jklName);

// Reads an episode file (disk or container path) into episode, appending its sequences: the
// name (the first line without its quotes), "TYPE %d", "SEQ %d" and that many sequence lines,
// where each read takes the next line that is not empty once cut at "#" and trimmed. Reading
// stops at the end of the file, or at a line "end", keeping what was read; a sequence line's
// first number is read up to its colon. False, with episode untouched, when there is no such
// file; a file that is there but cannot be read raises EInOutError.
bool LoadEpisode(const std::string& path, TEpisode& episode);

// The text of an episode file, every line ended by CR LF.
std::string EpisodeText(const TEpisode& episode);
// Why LoadEpisode would not give the episode back from its text, or empty when it would: "The
// episode name <fault>" for a name that cannot stand between the quotes of its line
// (QuotedTextFault, or too long for the line), "Sequence <n> (line <line>): the type <fault>"
// or "...: the file name <fault>" for a word that cannot be one word of its sequence line
// (SequenceWordFault).
std::string EpisodeFault(const TEpisode& episode);
// Adds the episode file at path to a group of files replaced together (TReplacingGroup); raises
// EMoxError "<EpisodeFault>: " + path + " was not written", adding nothing, when the file cannot
// hold the episode, and EInOutError when its temporary file cannot be written.
void AddEpisodeToGroup(TReplacingGroup& group, const std::string& path, const TEpisode& episode);
// Writes the episode file (AddEpisodeToGroup) in place of the one at path; raises as that, and
// EInOutError when it cannot be put in place (the old file is then left as it was).
void SaveEpisode(const std::string& path, const TEpisode& episode);

// The text of the default "episode.jk" with jklName on its level line, every line ended by
// CR LF.
std::string DefaultEpisodeText(const std::string& jklName);
// Writes the default "episode.jk" into folder when none is there (names matched without regard
// to case); raises EInOutError when it cannot be written. True when it was written. A JKL name
// that cannot be a word of its sequence line (a blank in it) writes nothing, with a Warning
// naming why: the file would read back with another file name.
bool WriteDefaultEpisode(const std::string& folder, const std::string& jklName);

} // namespace mox
