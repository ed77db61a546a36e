#pragma once
// The Consistency Checker's logic: the list of findings of the last check, each a line of text
// and, when it names one, the item; and Go to, which finds that item in the level as it is now
// and hands it to the map editor or the Placed COGs window. The list empties itself when the
// level it was made for is emptied (New, Open and Import replace the level that way), since the
// item numbers of a new level would name unrelated items.

#include "level/model/LevelHooks.h"
#include "windows/consistency/ConsistencyChecks.h"

#include <functional>
#include <string>
#include <vector>

namespace mox {

// Where Go to takes an item: the map editor's Goto operations by position, and the Placed COGs
// window by the COG's index. One that is not installed does nothing.
struct TConsistencyGoto {
  std::function<void(int sc)> GotoSector;
  std::function<void(int sc, int sf)> GotoSurface;
  std::function<void(int th)> GotoThing;
  std::function<void(int cog)> GotoCog;
};

class TConsistency : public IConsistencySink, public ILevelClearWatch {
public:
  struct TLine {
    std::string Text;
    TConsistencyItem Item;
  };

  // Watches the clears of every level for as long as it lives.
  TConsistency();
  ~TConsistency() override;
  TConsistency(const TConsistency&) = delete;
  TConsistency& operator=(const TConsistency&) = delete;

  // Called after the list emptied itself because its level was emptied.
  std::function<void()> OnLevelCleared;

  // The line of a finding: the message alone, or with the item as "%s; sector %d",
  // "%s; surface %d,%d", "%s; thing %d" or "%s; Cog %d".
  static std::string LineText(const std::string& message, const TConsistencyItem& item);

  // IConsistencySink: appends a line.
  void AddError(const std::string& message, const TConsistencyItem& item) override;
  void AddError(const std::string& message) { AddError(message, TConsistencyItem{}); }
  void ClearErrors() { lines_.clear(); }

  // ILevelClearWatch: the level of the last check is being emptied, so its findings go.
  void LevelClearing(TJKLevel* level) override;

  // The list emptied and filled by the level checks, or by the resource checks.
  void Check(const TJKLevel& level);
  void CheckResources(const TJKLevel& level, const TResourceLookup& lookup);

  int Count() const { return static_cast<int>(lines_.size()); }
  const TLine& Line(int i) const { return lines_.at(static_cast<size_t>(i)); }
  // Whether line i exists and names an item.
  bool HasItem(int i) const;

  // Go to the item of line i in `level`: nothing for no line or a line without an item; an item
  // that is no longer in the level gives a message box captioned "Error" ("Sector not found",
  // "Surface not found", "Thing not found", "Cog not found").
  void Goto(int i, const TJKLevel& level, const TConsistencyGoto& target) const;

private:
  std::vector<TLine> lines_;
  const TJKLevel* checked_ = nullptr; // the level of the last check; refers only
};

} // namespace mox
