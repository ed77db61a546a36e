#pragma once
// Trials of the operations that make geometry (extrude, build, cleave): the operation first runs
// on a scratch copy of the sectors it can reach, with nothing recorded for undo and no view told,
// and what it leaves there is checked by the writers' rule (SectorGeometryFault). A result that
// no file could hold is so refused before the level changes, with the Error that names it.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;

class TGeometryTrial {
public:
  // Copies the sectors, and every sector within `rings` adjoins of them, into a scratch level,
  // exactly: values, vertices, surfaces with their normals and texture vertices, and the adjoins
  // between copies (those to a sector not copied are left out).
  TGeometryTrial(const TJKLevel& level, const std::vector<const TJKSector*>& sectors, int rings);
  ~TGeometryTrial();
  TGeometryTrial(const TGeometryTrial&) = delete;
  TGeometryTrial& operator=(const TGeometryTrial&) = delete;

  // The scratch level, and the copies of a sector and of a surface of the level (none for what
  // was not copied).
  TJKLevel& Scratch() { return *scratch_; }
  TJKSector* Copy(const TJKSector* sector) const;
  TJKSurface* Copy(const TJKSurface* surface) const;

  // Runs op on the copies and gives the first fault it leaves, in a sector it made or in a copy
  // that had none before, named by the positions the level would give them; empty when it
  // leaves none. A fault is what SectorGeometryFault finds, or two vertices of a sector that the
  // JKL would write as one (JklJoins) which were not so near before. An operation that raises
  // leaves none: it is left to raise on the level.
  std::string Fault(const std::function<void()>& op);

  // Whether a trial's operation is running: the operations do not try themselves inside one.
  static bool Running();

private:
  const TJKLevel& level_;
  std::unique_ptr<TJKLevel> scratch_;
  std::unordered_map<const TJKSector*, TJKSector*> sectors_;
  std::unordered_map<const TJKSurface*, TJKSurface*> surfaces_;
  std::unordered_map<int, int> positions_; // a copy's ID: the position of its sector in the level
  // Whether every copy is exact (false when a corner is not one of its sector's vertices).
  bool exact_ = true;
};

// The trial's fault, reported: false after the Error "Can't <verb> - <fault>"; true when the
// operation leaves none.
bool TrialKeepsWritable(TGeometryTrial& trial, const std::function<void()>& op, const char* verb);

} // namespace mox
