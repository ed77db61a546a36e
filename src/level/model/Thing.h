#pragma once
// A thing: an object placed in the level from a template.

#include "level/base/OwnedList.h"
#include "level/geometry/Box.h"
#include "level/model/Values.h"

#include <string>
#include <string_view>

namespace mox {

class TJKLevel;
class TJKSector;
class T3DO;

class TThing {
public:
  // Things are made by TJKLevel::NewThing, which sets `level` and gives them a new ID.
  TThing() = default;
  TThing(const TThing&) = delete;
  TThing& operator=(const TThing&) = delete;
  // Frees its values, never the model.
  ~TThing() = default;

  // A template value of that name (its value and parameter types follow from the name) with its
  // text read from `data`, inserted at index (0 to the number of values); returns it.
  TTplValue* InsertValue(int index, std::string_view name, std::string_view data);
  // InsertValue at the end.
  TTplValue* AddValue(std::string_view name, std::string_view data);
  // The number of values named "frame" (any case).
  int Nframes() const;
  // The index of the first "frame" value after index n, or −1.
  int NextFrame(int n) const;
  // The index of the last "frame" value before index n, or −1.
  int PrevFrame(int n) const;
  // Copies Template, X, Y, Z, PCH, YAW, ROL and layer, and appends a copy of each of the
  // source's values (values already held stay). Not ID, num, Sec, level, the model or the box.
  void Assign(const TThing& src);
  // Moves the position of every value of the frame parameter type by (dx, dy, dz); the angles
  // stay, and each moved value is written again as a frame text.
  void OffsetFrames(double dx, double dy, double dz);

  int ID = 0;
  TJKLevel* level = nullptr; // the creating level
  int num = 0;               // position in the level's thing list after renumbering
  TJKSector* Sec = nullptr;  // the sector the thing is in, or none; not owned
  std::string Template = "walkplayer";
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  double PCH = 0.0; // pitch, yaw and roll in degrees
  double YAW = 0.0;
  double ROL = 0.0;
  TTPLValues vals; // owned
  int layer = 0;
  T3DO* a3DO = nullptr; // the shared model from the model cache; not owned
  TBox BBox;            // the model's box, set with the model by the map editor
};

inline constexpr const char* kThingIndexError = "Thing Index is out of bounds: %d";

// The things of a level; the list owns them.
class TThings : public TOwnedList<TThing> {
public:
  TThings() : TOwnedList(kThingIndexError) {}
};

} // namespace mox
