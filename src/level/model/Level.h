#pragma once
// The level in memory: header values, sectors, things, editor lights, placed COG scripts and
// layer names, and the one global level `Level`.

#include "level/base/StringList.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"
#include "level/formats/level/ReadResult.h"
#include "level/model/Cog.h"
#include "level/model/LevelLists.h"
#include "level/model/Light.h"
#include "level/model/Sector.h"
#include "level/model/Thing.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mox {

class TJKLevel {
public:
  // Creates the five lists, empty; every header value stays 0 until SetDefaultHeader.
  TJKLevel() = default;
  // Clear, then the lists go.
  ~TJKLevel();
  TJKLevel(const TJKLevel&) = delete;
  TJKLevel& operator=(const TJKLevel&) = delete;

  // Returns NextID and increments it; one counter serves sectors, things and lights.
  int getNewID();
  // New objects of this level with new IDs. None is added to a list: the caller appends it (and
  // renumbers).
  std::unique_ptr<TJKSector> NewSector();
  std::unique_ptr<TThing> NewThing();
  std::unique_ptr<TMoxLight> NewLight();

  // The index of the object with that ID, or −1.
  int GetSectorByID(int id) const;
  int GetThingByID(int id) const;
  int GetLightByID(int id) const;

  // Every sector's (thing's) num := its index.
  void RenumSecs();
  void RenumThings();

  // sectors[n] (Things[n]), or none when n is outside the list.
  TJKSector* GetSectorN(int n) const;
  TThing* GetThingN(int n) const;
  // The surface of level-wide number n (the surfaces of sector 0 first, then sector 1 ...), or
  // none when n is negative or beyond the last surface.
  TJKSurface* GetSurfaceN(int n) const;
  // The level-wide number of a sector's surface: the surface counts of all earlier sectors plus
  // surface; −1 when sector is −1.
  int GetGlobalSFN(int sector, int surface) const;

  // Layers[i], or "LAYER%d" with i when i is outside the list.
  std::string GetLayerName(int i) const;
  // The index of the layer of that name (without regard to case), appended when there is none.
  int AddLayer(const std::string& name);
  // The layer for an item numbered `layer` when only the first `named` layers of the list count
  // as its names: a number among them stays; any other gets the layer named "Layer%d" with that
  // number (AddLayer), as a read names it, so that every item is on a layer the level names.
  int NamedLayer(int layer, int named);
  // Every sector, then thing, then light whose layer number is outside the list gets the layer
  // named "Layer%d" with its old number.
  void AddMissingLayers();
  // MasterCMP, or when it is empty the ColorMap of sector 0 (when there is one).
  std::string GetMasterCMP() const;

  // The header values Version to GouraudDistance take their defaults.
  void SetDefaultHeader();
  // Frees every sector, thing, COG and light (in that order), empties Layers, LevelTemplates
  // and LevelLists, and resets MotsFormat, MasterCMP, LVIS, PPU (320) and NextID (0). The header
  // values are kept.
  void Clear();
  // Empties this level as Clear does, then takes over what Clear empties from `built`: its
  // sectors, things, COGs and lights (which become this level's, with their IDs, serials and
  // links), its layers, MotsFormat, MasterCMP, LVIS, PPU, the level templates and lists and
  // NextID. The header values stay this level's; `built` is left without items. An import builds
  // the level it makes apart and so takes the place of the open one only once it is known to be
  // whole.
  void TakeContents(TJKLevel& built);

  // The file operations, defined with their formats. The readers raise, leaving the level as it
  // was, when the file cannot be opened; otherwise they tell whether all of it was read.
  TReadResult LoadFromJKL(const std::string& name);
  void JKLPostLoad();
  // The writers replace the file at path once it is written whole (TReplacingFile), keeping the
  // file they replace as the backup when one is named. A path is mapped to the disk as the
  // program's paths are (ResolveDiskPath); a TDiskName names its file as it stands.
  void SaveToJKL(const std::string& path, const TReplacingBackup& backup = {});
  void SaveToJKL(const TDiskName& path, const TReplacingBackup& backup = {});
  TReadResult LoadFromMox(const std::string& name);
  void SaveToMox(const std::string& path, const TReplacingBackup& backup = {});
  void SaveToMox(const TDiskName& path, const TReplacingBackup& backup = {});
  // The imports replace the level with what they read, reporting every problem; false, with
  // the level as it was, when the file cannot be opened (or, for a LEV, the scale is not a
  // positive number), and when the level's files could not hold the level they built (an Error
  // names the sector and why): each builds its level apart and only then takes this one's
  // place (TakeContents). ImportLEV reads the O file beside the LEV too; textureMode 0 gives every
  // texture "DFLT.MAT", 1 keeps the texture names; scale is Dark Forces units per level unit.
  // Import3DO makes a sector of each mesh of a 3DO model (its first geoset), and refuses a model
  // that cannot be read at all.
  bool ImportLEV(const std::string& path, int textureMode, double scale);
  bool ImportAsc(const std::string& path);
  bool Import3DO(const std::string& path);

  // Header.
  int Version = 0;
  double Gravity = 0.0;
  double CeilingSkyZ = 0.0;
  double HorizonDistance = 0.0;
  double HorizonPixelsPerRev = 0.0;
  std::array<double, 2> HorizonSkyOffset{};
  std::array<double, 2> CeilingSkyOffset{};
  std::array<double, 4> MipMapDistances{};
  std::array<double, 4> LODDistances{};
  double PerspectiveDistance = 0.0;
  double GouraudDistance = 0.0;
  // The level is in the MOTS form (coloured corner light, extra JKL columns and section).
  bool MotsFormat = false;

  TSectors sectors;  // owned
  TCOGs Cogs;        // owned
  TThings Things;    // owned
  TMoxLights Lights; // owned
  TStringList Layers;

  std::string MasterCMP;
  double PPU = 0.0; // texture pixels per world unit
  std::string LVIS; // the project file's LVIS line, kept as text
  // The template lines of the JKL's TEMPLATES section, lower-cased: the level's own templates,
  // which the template library takes for this level where it does not hold them itself.
  std::vector<std::string> LevelTemplates;
  // The resource lists of the JKL the level was read from, kept through the project file: the
  // JKL writer writes their entries first and never a smaller count line. Empty for a level made
  // in the editor or imported.
  TLevelLists LevelLists;
  int NextID = 0; // the counter behind getNewID
  // Raised while Clear frees every sector: the surfaces then leave their adjoins alone, as every
  // surface they could name goes with them.
  bool FreeingAll = false;
};

// The one level of the program. Created empty (header zero) by CreateLevel at start-up and
// freed by FreeLevel at the end; null before and after.
extern std::unique_ptr<TJKLevel> Level;

// Creates the global level (replacing one that exists).
void CreateLevel();
// Clears and frees the global level.
void FreeLevel();
// For tests: a fresh, empty global level.
void ResetLevel();

} // namespace mox
