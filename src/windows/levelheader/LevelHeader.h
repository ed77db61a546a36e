#pragma once
// The Level Header dialog's logic: the level's header values as the texts of the dialog's
// fields, and their way back into the level. A field the user left as it was filled keeps its
// exact value (the text shows at most six decimals); one that was edited takes its text's
// number (0 when it does not convert). A master colormap the level's files cannot hold as a name
// is refused.

#include <string>
#include <vector>

namespace mox {

class TJKLevel;

// One number field of the dialog: its control's name, its label, its hint, and the header value
// it shows.
struct TLevelHeaderField {
  const char* Name;
  const char* Label;
  const char* Hint;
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
};

// What storing did: some header value changed; the master colormap's name changed other than in
// case (the 3D preview must then be rebuilt, as its palette comes from it).
struct TLevelHeaderStore {
  bool Changed = false;
  bool CMPChanged = false;
  // Why the master colormap's text was refused (a blank, a control character, too long), the
  // old name kept; empty when it was taken.
  std::string Refused;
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
