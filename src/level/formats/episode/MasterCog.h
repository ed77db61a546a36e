#pragma once
// A level's start-up COG script, the "master COG": it registers itself, sets the level's goals,
// gives the player weapons and ammunition and sets the force rank. The goal texts live in the
// episode's string table under numbered keys from the goal base (the level number x 1000) up.

#include <string>
#include <vector>

namespace mox {

class TCOGStrings;

// What the master COG sets.
struct TMasterCogOptions {
  int GoalBase = 0;  // the level number x 1000
  int GoalCount = 0; // goals 0 to GoalCount - 1 are set
  bool Briar = true, Rifle = false, Bow = false, Repeater = false, Railgun = false,
       Concussion = false, Saber = false, TD = false, Sequencer = false;
  int Rank = 0; // 0 "Uninitiated" to 8 "Lord"
};

// The string key of goal number n: "GOAL_" and n with at least five digits ("GOAL_01000").
std::string GoalKey(int n);
// The goal texts from the table: from the key of the base on, each following key of the sorted
// table that is the key of the next goal number (case ignored); up to the first gap.
std::vector<std::string> LoadGoals(const TCOGStrings& strings, int base);
// Stores goal i under the key of base + i and removes the key of base + the number of goals, so
// that a goal deleted at the end does not come back at the next load.
void StoreGoals(TCOGStrings& strings, int base, const std::vector<std::string>& goals);

// The text of the master COG, every line ended by CR LF.
std::string MasterCogText(const TMasterCogOptions& options);
// Writes the master COG through a temporary file renamed over path; raises EInOutError when it
// cannot be written (the old file is then left as it was).
void WriteCOG(const std::string& path, const TMasterCogOptions& options);

} // namespace mox
