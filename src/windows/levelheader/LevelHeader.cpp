/*
 * Describes each numeric header value as a field record: control name, label, hint, message title
 * and an accessor to the level's double. It also converts between the level and the dialog's
 * texts. Fill turns every value into a FloatToStr6 text and remembers those texts. Store skips
 * texts equal to the remembered ones, parses and checks the others, then checks and writes the
 * colormap name. Without an earlier Fill on the same object, every text counts as edited.
 */
#include "windows/levelheader/LevelHeader.h"

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"

namespace mox {

namespace {

// Each use is a captureless lambda returning a reference into the level, which converts to the
// plain function pointer that TLevelHeaderField::Value holds.
#define MOX_HEADER_VALUE(expr) [](TJKLevel& l) -> double& { return l.expr; }

} // namespace

const std::vector<TLevelHeaderField>& LevelHeaderFields() {
  // Built once on first call and shared. This order is the order of the dialog's edits and of
  // TLevelHeaderTexts::Numbers. The dialog puts the colormap row before the last entry, so PPU
  // must stay last.
  static const std::vector<TLevelHeaderField> fields = {
      {"EBGravity", "&Gravity:", "Gravity on the level. Default - 4.0", "Gravity",
       MOX_HEADER_VALUE(Gravity)},
      {"EBSkyZ", "&Ceiling Sky height :", "Height of ceiling-type sky", "Ceiling Sky height",
       MOX_HEADER_VALUE(CeilingSkyZ)},
      {"EBSkyOffsX", "&Offsets:", "", "Ceiling Sky X offset",
       MOX_HEADER_VALUE(CeilingSkyOffset[0])},
      {"EBSkyOffsY", "", "", "Ceiling Sky Y offset", MOX_HEADER_VALUE(CeilingSkyOffset[1])},
      {"EBHorDist", "&Horizon sky distance :", "Distance to horizon-type sky",
       "Horizon sky distance", MOX_HEADER_VALUE(HorizonDistance)},
      {"EBHorPPRev", "&Parallax:", "", "Parallax", MOX_HEADER_VALUE(HorizonPixelsPerRev)},
      {"EBHorSkyX", "&Offsets:", "", "Horizon sky X offset", MOX_HEADER_VALUE(HorizonSkyOffset[0])},
      {"EBHorSkyY", "", "", "Horizon sky Y offset", MOX_HEADER_VALUE(HorizonSkyOffset[1])},
      {"EBMip1", "&MipMap distances:", "Distace to use 1st mipmap", "1st MipMap distance",
       MOX_HEADER_VALUE(MipMapDistances[0])},
      {"EBMip2", "", "Distace to use 2nd mipmap", "2nd MipMap distance",
       MOX_HEADER_VALUE(MipMapDistances[1])},
      {"EBMip3", "", "Distace to use 3rd mipmap", "3rd MipMap distance",
       MOX_HEADER_VALUE(MipMapDistances[2])},
      {"EBMip4", "", "Distace to use 4th mipmap", "4th MipMap distance",
       MOX_HEADER_VALUE(MipMapDistances[3])},
      {"EBLOD1", "&3DO LOD distances:", "Distance to use 1st LOD", "1st LOD distance",
       MOX_HEADER_VALUE(LODDistances[0])},
      {"EBLOD2", "", "Distance to use 2nd LOD", "2nd LOD distance",
       MOX_HEADER_VALUE(LODDistances[1])},
      {"EBLOD3", "", "Distance to use 3rd LOD", "3rd LOD distance",
       MOX_HEADER_VALUE(LODDistances[2])},
      {"EBLOD4", "", "Distance to use 4th LOD", "4th LOD distance",
       MOX_HEADER_VALUE(LODDistances[3])},
      {"EBPerspective",
       "&Perspective distance:", "Distance to switch from perspective to affine texturing",
       "Perspective distance", MOX_HEADER_VALUE(PerspectiveDistance)},
      {"EBGouraud", "&Gouraud distance:", "", "Gouraud distance",
       MOX_HEADER_VALUE(GouraudDistance)},
      {"EBPPU", "&Pixel Per Unit:", "", "Pixel Per Unit", MOX_HEADER_VALUE(PPU)},
  };
  return fields;
}

#undef MOX_HEADER_VALUE

TLevelHeaderTexts TLevelHeaderEdit::Fill(const TJKLevel& level) {
  TLevelHeaderTexts t;
  // The accessors give writable references; here they are only read.
  auto& l = const_cast<TJKLevel&>(level);
  for (const TLevelHeaderField& f : LevelHeaderFields())
    t.Numbers.push_back(FloatToStr6(f.Value(l)));
  t.MasterCMP = level.MasterCMP;
  // filled_ keeps a copy of exactly these texts, for Store's unchanged-field test.
  filled_ = t;
  return t;
}

TLevelHeaderStore TLevelHeaderEdit::Store(TJKLevel& level, const TLevelHeaderTexts& texts) const {
  TLevelHeaderStore r;
  const auto refuse = [&r](const std::string& what, const std::string& text,
                           const std::string& fault) {
    r.Refused.push_back("Not a valid " + what + ": " + QuotedText(text) + " " + fault);
  };
  const std::vector<TLevelHeaderField>& fields = LevelHeaderFields();
  // Indexing stops at the shorter of the table and the texts; fields without a text keep their
  // values.
  for (size_t i = 0; i < fields.size() && i < texts.Numbers.size(); ++i) {
    const std::string& text = texts.Numbers[i];
    // A text equal to the filled one is not parsed at all. So a value like 1/3, shown as
    // "0.333333", keeps its full precision instead of being rounded through its text.
    if (i < filled_.Numbers.size() && text == filled_.Numbers[i]) continue;
    double v = 0;
    // A text that does not convert is taken as 0 and only refused if NumberFault objects to 0.
    if (!StrToDoubleLax(text, v)) v = 0;
    // The level's files must give the number back.
    if (const std::string fault = NumberFault(v); !fault.empty()) {
      refuse(fields[i].Title, text, fault);
      continue;
    }
    double& value = fields[i].Value(level);
    // Comparing before writing keeps Changed false when an edited text parses to the value already
    // held, e.g. "4" over 4.0.
    if (value != v) {
      value = v;
      r.Changed = true;
    }
  }
  // The master colormap is a name of the level's files: one that they cannot hold keeps the old.
  std::string fault = texts.MasterCMPFault;
  // A conversion fault from the dialog comes first, so only one reason is reported for the name.
  if (fault.empty()) fault = TextFault(TTextField::MasterColormap, texts.MasterCMP);
  if (!fault.empty()) {
    refuse("master colormap", texts.MasterCMP, fault);
  } else if (texts.MasterCMP != level.MasterCMP) {
    // SameText ignores case, so changing "dflt.cmp" to "DFLT.CMP" sets Changed but not CMPChanged.
    r.CMPChanged = !SameText(texts.MasterCMP, level.MasterCMP);
    level.MasterCMP = texts.MasterCMP;
    r.Changed = true;
  }
  return r;
}

} // namespace mox
