#pragma once
// The reader of the game's level file (JKL): the section readers behind TJKLevel::LoadFromJKL,
// the temporaries of one read (the file's world lists) and the post-processing that links
// adjoins, renumbers and recalculates what was read.

#include "level/formats/level/Adjoin.h"
#include "level/formats/level/ReadResult.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/LevelLists.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

class TJKLevel;
class TScanWords;
class TJKLLineReader;
class TJKSurface;
class TJKVertex;
class TTextFile;

// A world vertex of the file.
struct TTempVertex {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A world texture vertex of the file.
struct TTempTXVertex {
  float u = 0.0f;
  float v = 0.0f;
};

// The light of one corner of a surface line.
struct TVXIntensity {
  float Intensity = 0.0f;
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;
};

// One line of the file's world surfaces list.
struct TTempSurf {
  int nmat = -1;
  int SurfFlags = 0;
  int FaceFlags = 0;
  int Geo = 0;
  int Light = 0;
  int Tex = 0;
  int nadj = -1; // adjoin record number, -1 for none
  double ExtraLight = 0.0;
  // The corners are entries firstCorner .. firstCorner + corners - 1 of the reader's corner
  // lists, so that reading a surface line costs no lists of its own.
  int firstCorner = 0;
  int corners = 0;
  std::string fault; // why the game cannot take the surface; empty when it can
};

// The reader's working lists: the world lists of the file, the corners of its surfaces, and
// what the sectors are built with.
struct TJKLReadLists {
  std::vector<TTempVertex> vertices;
  std::vector<TTempTXVertex> txvertices;
  std::vector<TAdjoin> adjoins;
  std::vector<TTempSurf> surfaces;
  std::vector<int> cornerVx;             // world vertex number of each corner
  std::vector<int> cornerTx;             // world texture vertex number of each corner
  std::vector<TVXIntensity> cornerLight; // light of each corner
  // The sector vertex made for each world vertex, valid where vxOwner holds that sector's stamp.
  std::vector<int> vxOwner;
  std::vector<TJKVertex*> vxMap;
  // The surface built for each world surface number, none for one not built.
  std::vector<TJKSurface*> byNumber;
  // The surfaces built with an adjoin record, in level order, to be linked when all are read.
  std::vector<TJKSurface*> adjoined;

  // Empties the file's world lists and the corners, keeping their room.
  void ClearWorld();
  // Empties every list, keeping its room.
  void Clear();
};

// The first line of the file seen in the form of one game, and how many lines are in it: the
// surface lines with one light value to a corner (JK) or four (MOTS), the thing lines without or
// with a field after the sector, the ARCHLIGHTING section (MOTS).
struct TFormSeen {
  enum TKind { kSurface, kThing, kArchLighting };
  int lines = 0;
  int line = 0; // the first one's line number
  TKind kind = kSurface;
  int index = 0; // the first one's surface or thing number
};

// Reads one level file into a level. Every failure while reading raises inside and ends the
// reading; Load then runs the post-processing on what was read and reports the failure as a
// Warning. Problems that do not end the reading (a surface the game cannot take, a file that
// ends inside a section) are warned where they are met; any of them makes the read incomplete.
class TJKLReader {
public:
  explicit TJKLReader(TJKLevel& level);
  ~TJKLReader();
  TJKLReader(const TJKLReader&) = delete;
  TJKLReader& operator=(const TJKLReader&) = delete;

  // Opens the file (a disk path or a container path; raises, leaving the level as it was, when
  // it cannot be opened), clears the level, reads and post-processes.
  TReadResult Load(const std::string& name);

private:
  // The next line by the level file's line rules, stepping the progress bar.
  const std::string& Next();
  // The next entry line of a list whose count is exact; raises when the section ends first.
  const std::string& NextEntry(std::string_view list, int index, int count);
  // Raises the reading error `what`, with the current line number.
  [[noreturn]] void Fail(const std::string& what) const;
  // The count of a list from its count line, the next line: the words of `title` ("*" for any
  // word) and a number; none when the section ends first. Raises when the line is no count line,
  // naming the list `before` it, which may hold more entries than its count.
  std::optional<int> CountLine(std::string_view title, const char* list,
                               const char* before = nullptr);
  // Raises unless every value scanned from the entry line of a world list was there and a
  // number of its kind; `what` and `index` name the entry.
  void CheckWorldLine(std::string_view line, const TScanWords& scan, const char* what,
                      int index) const;
  // A list that goes on past its count is read to its END, with a Warning at the first line past
  // the count.
  void WarnPastCount(const char* list, int count) const;
  // A problem that does not end the reading: warned, and the read is incomplete.
  void Problem(const std::string& what);
  // After a section's reader: a section that the end of the file closed, instead of its END line
  // or the next section, means the file was cut short there.
  void CheckSectionEnd(const std::string& section);

  void ReadHeader();
  void ReadMaterials();
  void ReadGeoResource();
  void ReadSurfaceLine(const std::string& line, int index);
  void ReadSectors();
  void ReadSector(int index, int count);
  void ReadThings();
  void ReadCogs();
  void ReadLights();
  void ReadTemplates();
  // A resource list: its count line, then one name a line (in word `column`) to its END. The
  // names are kept in the level as the file holds them.
  void ReadList(TLevelListKind kind, const char* list, int column);
  void ReadArchLighting();

  // Counts a line in the form of one game.
  void SawForm(bool mots, TFormSeen::TKind kind, int index);
  // The level's game, from the lines of each game's form the file holds; a Warning names the
  // first line of the other game's form in a file holding both. The game mode follows.
  void ChooseGame();
  // The placed COGs from the lines of the COGS section.
  void BuildCogs();

  void PostProcess();
  void LinkAdjoins();

  TJKLevel& level_;
  std::unique_ptr<TTextFile> file_;
  std::unique_ptr<TJKLLineReader> lines_;
  int stepped_ = 0; // progress steps taken so far
  TReadResult result_;

  std::vector<std::string> materials_;
  std::vector<std::string> colormaps_;
  TCOGScripts scripts_; // the placed COGs' scripts, each read once
  // The working lists, kept from one read to the next on the reading thread.
  TJKLReadLists lists_;
  int finished_ = 0; // sectors read whole: renumbered, their surfaces' normals worked out
  std::vector<std::string_view> words_; // the words of the line being read
  std::vector<float> values_;           // the light values of the surface line being read
  std::vector<std::string> cogLines_;   // the COGS section's lines, built once the game is known
  TFormSeen forms_[2];                  // the lines of the JK form and of the MOTS form
};

} // namespace mox
