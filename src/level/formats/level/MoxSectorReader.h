#pragma once
// The sector block of the project file, shared with the prefab shapes file: the sector line, its
// vertices and its surfaces with their corner lines.

#include <string>
#include <vector>

#include "level/formats/level/BrokenSurfaces.h"

namespace mox {

class TScanWords;
class TTextFile;
class TJKSector;
class TJKSurface;

// A surface's adjoin as the file names it, kept until every sector has been read.
struct TMoxAdjoinRef {
  TJKSurface* surface = nullptr;
  int sector = -1;     // the adjoined surface's sector number, -1 for none
  int sectorSurf = -1; // its number within that sector, -1 for none
};

struct TMoxSectorOptions {
  // The surface line carries the two texture-scale columns (the project file) or not (shapes).
  bool scales = true;
  // Where the adjoin columns of adjoined surfaces go for the caller to resolve; without a list
  // they are read and ignored.
  std::vector<TMoxAdjoinRef>* adjoins = nullptr;
  // Each surface's normal is worked out as soon as its corners are read.
  bool normals = false;
  // Every value the writer writes must be there (a file of the writer's own version); else a
  // line may end before its last values, which keep what they hold, as older files' lines do.
  bool whole = false;
};

// Checks a scanned line of the project or shapes file: its first words are those of `keyword`,
// every value scanned was a number of its kind (`scanned`), and when `whole` the line holds at
// least `values` words after the keyword. Raises an EMoxError naming the line as `what` ("the
// vertex line") otherwise, which stops the reading at that line.
void CheckMoxLine(std::string_view line, std::string_view keyword, int values, bool scanned,
                  bool whole, const char* what);
// The same for a line read by TScanWords, which has no keyword.
void CheckMoxLine(std::string_view line, const TScanWords& scan, bool whole, const char* what);

// Reads one sector's lines into `sec` (which has no vertices or surfaces yet). Pattern lines are
// scanned as they are; corner lines lose their '#' comment. The end of the file inside the block,
// an END line where a record should be, or a corner line with too few words or a bad number raise
// an exception with a readable message; what was read stays in the sector. A surface the game
// cannot take (fewer than 3 corners, or a corner naming a vertex outside the sector, which is
// left out) is read whole and appended to `broken`, its Warning naming it by `owner` ("Sector 3")
// and its index, for the caller to drop once adjoins are resolved.
void ReadMoxSectorBody(TTextFile& f, TJKSector& sec, const TMoxSectorOptions& options,
                       const std::string& owner, TBrokenSurfaces& broken);

// The next line of a count-driven block; the end of the file raises EMoxError.
std::string ReadMoxLine(TTextFile& f);
// The same as a view, valid until the next read (see TTextFile::ReadlnView).
std::string_view ReadMoxLineView(TTextFile& f, std::string& spill);
// The next record of a count-driven list (a sector, vertex, surface, thing or light line). No
// such record is ever a bare END, so that line, like the end of the file, raises: the list holds
// fewer entries than its count.
std::string ReadMoxRecord(TTextFile& f);
std::string_view ReadMoxRecordView(TTextFile& f, std::string& spill);

} // namespace mox
