#pragma once
// The consistency checks of a level: its geometry and references, and whether every resource it
// names can be found. Each finding goes to a sink as a message and the item it names. Items are
// named by level-unique identity (a sector's or thing's ID, a surface's sector ID and its
// identity within that sector, a COG's identity in the level's list) and resolved again when
// they are used, so an item deleted in the meantime is found missing rather than followed.

#include <cstdint>
#include <functional>
#include <string>

namespace mox {

class TCOG;
class TJKLevel;
class TJKSector;
class TJKSurface;
class TThing;

// What a finding names.
enum class TConsistencyKind : int { None = 0, Sector = 1, Surface = 2, Thing = 3, Cog = 4 };

// The item a finding names, and the numbers its line shows.
struct TConsistencyItem {
  TConsistencyKind Kind = TConsistencyKind::None;
  // The sector's ID (for a sector or a surface) or the thing's ID.
  int ID = 0;
  // The surface's or the COG's identity, compared with the live objects and never followed.
  std::uintptr_t Ref = 0;
  // Shown in the line: the sector's, the thing's or the surface's sector's num, or the COG's
  // index in the level's list; and the surface's num.
  int Num = 0;
  int SubNum = 0;

  static TConsistencyItem Of(const TJKSector& sector);
  static TConsistencyItem Of(const TJKSurface& surface);
  static TConsistencyItem Of(const TThing& thing);
  static TConsistencyItem Of(const TCOG& cog, int index);
};

// Receives the findings of a check, in order.
class IConsistencySink {
public:
  virtual ~IConsistencySink() = default;
  virtual void AddError(const std::string& message, const TConsistencyItem& item) = 0;
};

// The level checks: every sector with its surfaces, every thing, every placed COG's file values.
void RunLevelChecks(const TJKLevel& level, IConsistencySink& sink);

// What the resource checks ask of the game's resources.
struct TResourceLookup {
  // Whether the game-resource search finds the file.
  std::function<bool(const std::string& name)> Exists;
  // Whether the template list holds a template of that name.
  std::function<bool(const std::string& name)> HasTemplate;
  // The limit of distinct colormaps is that of Mysteries of the Sith (1) instead of Jedi Knight
  // (3).
  bool Mots = false;
};
// The game's resources: OpenGameFile (the file closed again at once), the template list and the
// game mode of the moment.
TResourceLookup GameResourceLookup();

// The resource checks. Every name is looked up once per run (names compared without regard to
// case); the colormaps met, found or not, are counted against the game's limit.
void RunResourceChecks(const TJKLevel& level, const TResourceLookup& lookup,
                       IConsistencySink& sink);

} // namespace mox
