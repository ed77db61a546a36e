// The objects of a Dark Forces level (its O file) as things, with the templates that the mapping
// list "MoxData\df2jk.lst" gives their logics, and the names of the imported sectors' layers.

#include "level/formats/imports/DFImport.h"
#include "level/formats/imports/ImportFiles.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/geometry/DFSectors.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/ResourceSearch.h"

#include <map>
#include <memory>
#include <vector>

namespace mox {

namespace {

// Dark Forces logic names (upper case) and the templates they become.
using TDFMapping = std::map<std::string, std::string>;

// The mapping list: a Dark Forces name and a template name on each line, '#' starting a comment.
// The first line of a name counts. A list that cannot be opened is reported and maps nothing.
TDFMapping LoadMapping() {
  TDFMapping mapping;
  const std::string path = MoxDataFile("df2jk.lst");
  std::unique_ptr<TTextFile> f;
  try {
    f = std::make_unique<TTextFile>(OpenFileByName(path));
  } catch (const std::exception&) {
    PanMessage(mkWarning, "Can't open file " + ResolveDiskPath(path));
    return mapping;
  }
  std::string line;
  std::vector<std::string_view> words;
  while (!f->Eof()) {
    f->ReadlnTo(line);
    StripComment(line);
    SplitWords(line, words);
    // A name without a template would give things no template at all.
    if (words.size() >= 2) mapping.emplace(UpperCase(words[0]), std::string(words[1]));
  }
  return mapping;
}

// The difficulty bits of a DIFF value, 0 for the values that add none.
int32_t DifficultyBits(int32_t diff) {
  switch (diff) {
  case -2:
    return 0x4000;
  case -1:
    return 0x6000;
  case 2:
    return 0x1000;
  case 3:
    return 0x3000;
  default:
    return 0;
  }
}

class TObjectReader {
public:
  TObjectReader(TJKLevel& level, TTextFile& f, const std::string& path,
                const TDFImportContext& context)
      : level_(level), f_(f), path_(path), context_(context) {}

  void Read() {
    while (!f_.Eof()) {
      f_.ReadlnTo(line_);
      if (GetWord(line_, 1) == "OBJECTS") ReadObjects(DFCount(GetWord(line_, 2)));
    }
  }

private:
  // Up to n objects: each starts at its CLASS line and ends at the next one, at the end of the
  // file, or after the SEQ block of the last one. A file that ends before the count is met is
  // warned about, and the objects read stay.
  void ReadObjects(int32_t n) {
    mapping_ = LoadMapping();
    if (n < 1) return;
    int32_t read = 0;
    while (!f_.Eof()) {
      f_.ReadlnTo(line_);
      const std::string w = GetWord(line_, 1);
      if (w == "CLASS:") {
        EndObject();
        if (read == n) break;
        // A line the file ends inside is not an object.
        if (!StartObject()) break;
        ++read;
      } else if (w == "SEQ" && current_) {
        ReadSeq();
        if (read == n) break;
      }
    }
    EndObject();
    if (read < n)
      PanMessage(mkWarning,
                 SPrintF("%s: the file ends after %d of its %d objects", path_, read, n));
  }

  // Starts a thing of the object on the CLASS line; false, with no thing, when the file ends
  // inside the line. A line that lacks its last fields elsewhere is read as it always was.
  bool StartObject() {
    static constexpr char kFormat[] =
        "CLASS: %s DATA: %d X: %f Y: %f Z: %f PCH: %f YAW: %f ROL: %f DIFF: %d";
    if (f_.Eof() && EndsBeforeFields(line_, kFormat)) return false;
    std::string cls;
    int32_t data = 0;
    double x = 0.0, y = 0.0, z = 0.0, pch = 0.0, yaw = 0.0, rol = 0.0;
    diff_ = 0;
    if (!SScanF(line_, kFormat, cls, data, x, y, z, pch, yaw, rol, diff_))
      ReportConversionError(f_);
    // A position or angle the level cannot hold stops the reading here, before the object.
    CheckImportNumber(x, context_.Scale, "X");
    CheckImportNumber(y, context_.Scale, "Y");
    CheckImportNumber(z, context_.Scale, "Z");
    CheckImportNumber(pch, 1.0, "PCH");
    CheckImportNumber(yaw, 1.0, "YAW");
    CheckImportNumber(rol, 1.0, "ROL");
    current_ = level_.Things.Add(level_.NewThing());
    const TVector p = context_.DFtoJK(x, y, z);
    current_->X = p.x;
    current_->Y = p.y;
    current_->Z = p.z;
    current_->PCH = pch;
    current_->YAW = yaw;
    current_->ROL = rol;
    current_->Template = SameText(cls, "SPIRIT") || SameText(cls, "SAFE") ? "walkplayer" : "ghost";
    return true;
  }

  // The object's logic lines up to a blank line or SEQEND: the last logic that the mapping list
  // holds gives the template.
  void ReadSeq() {
    while (!f_.Eof()) {
      f_.ReadlnTo(line_);
      const std::string w = GetWord(line_, 1);
      if (w.empty() || w == "SEQEND") return;
      if (w != "LOGIC:" && w != "TYPE:") continue;
      std::string logic = GetWord(line_, 2);
      if (logic == "ITEM") logic = GetWord(line_, 3);
      if (const auto it = mapping_.find(logic); it != mapping_.end())
        current_->Template = it->second;
    }
  }

  // The difficulty flags go into the thing's "thingflags" once its template is known, so an
  // object without a SEQ block keeps them too.
  void EndObject() {
    if (!current_) return;
    if (const int32_t bits = DifficultyBits(diff_)) {
      int32_t flags = 0;
      if (TemplateLib)
        if (const TTplValue* v = TemplateLib->GetTPLField(current_->Template, "thingflags"))
          if (!ValHex(v->AsString(), flags)) flags = 0;
      current_->AddValue("thingflags", SPrintF("0x%x", flags | bits));
    }
    current_ = nullptr;
  }

  TJKLevel& level_;
  TTextFile& f_;
  const std::string& path_;
  const TDFImportContext& context_;
  TDFMapping mapping_;
  TThing* current_ = nullptr;
  int32_t diff_ = 0;
  std::string line_;
};

} // namespace

void ImportDFObjects(TJKLevel& level, const std::string& path, const TDFImportContext& context) {
  const std::unique_ptr<TLECTextFile> f = OpenImportFile(path);
  if (!f) {
    Progress.Hide();
    return;
  }
  try {
    TObjectReader(level, *f, path, context).Read();
  } catch (const std::exception& e) {
    ReportReadError(e, path, f->LineNo);
  }
  for (TJKSector* s : level.sectors)
    s->Layer = level.AddLayer(SPrintF("Layer%d", s->Layer));
  level.RenumThings();
  CloseImportFile(*f, path);
  Progress.Hide();
}

} // namespace mox
