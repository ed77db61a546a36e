#pragma once
// The clipboard's blocks of sectors, things and lights: a 32-bit count, then per item the
// snapshot records of undo, with every position relative to a reference point so that a paste
// can put the items anywhere. A block may come from another program, so the decoders check
// every count and index against the bytes that are there before anything is built.
//
// Sectors: count N; per sector its sector record (vertex count V, surface count S), V vertex
// records, then per surface its surface record (corner count C) and C corner records.
// Things: count N, then N thing records, frame values relative too. Lights: count N, then N light
// records. A name or a values text longer than its record's field is cut, and a Warning at the
// copy names the item and the field. IDs, adjoin links, a thing's sector and a light's colour
// range do not travel.

#include "editor/undo/SnapshotRecords.h"
#include "level/geometry/VectorMath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mox {

class TJKLevel;
class TLTMultiSel;
class TSCMultiSel;
class TTHMultiSel;

// One decoded sector: its record, its vertices and per surface its record and corners.
struct TSectorEntry {
  TSectorRec Sector;
  std::vector<TVertexRec> Vertices;
  std::vector<TSurfaceRec> Surfaces;
  std::vector<std::vector<TSurfVertexRec>> Corners; // per surface
};

// The block of the selected items in the selection's order, relative to ref. A field that does
// not fit its record raises ERangeError.
std::vector<uint8_t> EncodeSectors(const TJKLevel& level, const TSCMultiSel& sel,
                                   const TVector& ref);
std::vector<uint8_t> EncodeThings(const TJKLevel& level, const TTHMultiSel& sel,
                                  const TVector& ref);
std::vector<uint8_t> EncodeLights(const TJKLevel& level, const TLTMultiSel& sel,
                                  const TVector& ref);

// The text of the exception the decoders raise for a block that is not what it claims to be.
inline constexpr const char* kClipboardDamaged = "Clipboard data is damaged";

// Why a paste refuses a sector entry whatever the block around it holds, or empty: "has no
// vertices", "has no surfaces", "surface 2 has only 2 corners", a corner naming a vertex the
// sector lacks, or a number that is not finite.
std::string SectorEntryFault(const TSectorEntry& entry);

// Decoders: a block that is shorter or longer than its counts say, a negative count, a sector
// entry with a SectorEntryFault, or a position that is not finite raises EMoxError with
// kClipboardDamaged.
std::vector<TSectorEntry> DecodeSectors(const uint8_t* data, std::size_t size);
std::vector<TThingRec> DecodeThings(const uint8_t* data, std::size_t size);
std::vector<TLightRec> DecodeLights(const uint8_t* data, std::size_t size);

// Builders: the items appended to the level (new IDs) with at added to every position; the
// surfaces get no adjoins and the things no sector. Nothing is recorded or notified. The result
// is the list position of the first new item.
int BuildPastedSectors(TJKLevel& level, const std::vector<TSectorEntry>& entries,
                       const TVector& at);
// Why the level's files could not hold the sectors that BuildPastedSectors would build of the
// entries at `at`, at the positions from `first` on and with the colormap `colorMap` when one is
// given (a paste gives them that of the sector current before), or empty when they could: the
// first SectorFault of them.
std::string PastedSectorsFault(const std::vector<TSectorEntry>& entries, const TVector& at,
                               int first, const std::string* colorMap);
int BuildPastedThings(TJKLevel& level, const std::vector<TThingRec>& things, const TVector& at);
int BuildPastedLights(TJKLevel& level, const std::vector<TLightRec>& lights, const TVector& at);
// The same for the things that BuildPastedThings would append to the level, each in the sector
// of the level that holds it (as a paste gives it one): the first ThingFault of them.
std::string PastedThingsFault(const TJKLevel& level, const std::vector<TThingRec>& things,
                              const TVector& at);
// And for the lights BuildPastedLights would append: the first LightFault of them.
std::string PastedLightsFault(const TJKLevel& level, const std::vector<TLightRec>& lights,
                              const TVector& at);

// Why a paste would refuse the block that the encoder made of the selected items relative to
// ref, pasted back at ref, or empty when it would not: a sector entry's SectorEntryFault ("Sector
// 3 has no surfaces") or the item's fault as the paste checks it, each item named by its own
// number in the level. A copy refuses what a paste would.
std::string CopiedSectorsFault(const TSCMultiSel& sel, const std::vector<uint8_t>& block,
                               const TVector& ref);
std::string CopiedThingsFault(const TJKLevel& level, const TTHMultiSel& sel,
                              const std::vector<uint8_t>& block, const TVector& ref);
std::string CopiedLightsFault(const TLTMultiSel& sel, const std::vector<uint8_t>& block,
                              const TVector& ref);

} // namespace mox
