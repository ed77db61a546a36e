#pragma once
// The Level Header dialog's logic: the level's header values as the texts of the dialog's
// fields, and their way back into the level. A field the user left as it was filled keeps its
// exact value (the text shows at most six decimals); one that was edited takes its text's
// number (0 when it does not convert). A number the level's files cannot write back and a master
// colormap they cannot hold as its name are refused, each keeping the value it had.

#include <string>
#include <vector>

namespace mox {

class TJKLevel;

// One number field of the dialog: its control's name, its label, its hint, its name in messages,
// and the header value it shows.
struct TLevelHeaderField {
  const char* Name;
  const char* Label;
  const char* Hint;
  const char* Title;
  double& (*Value)(TJKLevel&);
};

// The number fields in their order: gravity, the ceiling sky's height and offsets, the horizon's
// distance, parallax and offsets, the four MIP-map and the four LOD distances, the perspective
// and Gouraud distances, and the pixels per unit.
const std::vector<TLevelHeaderField>& LevelHeaderFields();

// What the dialog shows: a text per number field (FloatToStr6) and the master colormap.
struct TLevelHeaderTexts {
  std::vector<std::string> Numbers;
  std::string MasterCMP;
  // Why the master colormap as typed is not the text MasterCMP holds (a character outside
  // Latin-1); empty when it is.
  std::string MasterCMPFault;
};

// What storing did: some header value changed; the master colormap's name changed other than in
// case (the 3D preview must then be rebuilt, as its palette comes from it).
struct TLevelHeaderStore {
  bool Changed = false;
  bool CMPChanged = false;
  // Why each refused text was refused, "Not a valid <field>: "<text>" <fault>", in the order of
  // the fields (the master colormap last); its old value is kept. Empty when all were taken.
  std::vector<std::string> Refused;
};

class TLevelHeaderEdit {
public:
  // The texts of the level's header values; remembered to tell edited fields from others.
  TLevelHeaderTexts Fill(const TJKLevel& level);
  // Stores the texts into the level.
  TLevelHeaderStore Store(TJKLevel& level, const TLevelHeaderTexts& texts) const;

private:
  TLevelHeaderTexts filled_;
};

} // namespace mox
