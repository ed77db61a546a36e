// The import of 3D Studio ASCII scenes (ASC): every triangle mesh ("tri-mesh," block) becomes one
// sector whose surfaces are the mesh's triangles, taken as they are (no scaling, no change of
// axes, no convexity check). A level that the level's files could not hold (vertices the JKL
// would write as one) is refused whole, the open level left as it is.

#include "level/base/Messages.h"
#include "level/base/OneErrorBox.h"
#include "level/base/Progress.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"
#include "level/formats/imports/ImportFiles.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace mox {

namespace {

constexpr char kMeshWord[] = "TRI-MESH,";
// A vertex and a face line, lower-cased and with their colons made blanks.
constexpr char kVertexFormat[] = "vertex %d x %f y %f z %f";
constexpr char kFaceFormat[] = "face %d a %d b %d c %d";

class TAscReader {
public:
  TAscReader(TJKLevel& level, TTextFile& f, const std::string& path)
      : level_(level), f_(f), path_(path) {}

  void Read() {
    int stepped = 0;
    while (!AtEnd()) {
      const std::string line = NextLine();
      if (GetWord(line, 1) == kMeshWord) ReadMesh(line, lineNo_);
      try {
        for (const int done = f_.Progress(100); stepped < done; ++stepped)
          Progress.Step();
      } catch (const std::exception&) {
        // The bar is only a sign of life.
      }
    }
  }

  // The line of the heading of the mesh each sector of the level was made from.
  const std::vector<int>& MeshLines() const { return meshLines_; }

private:
  bool AtEnd() const { return !pending_ && f_.Eof(); }

  // The next line that is not empty without its comment and the blanks and control characters
  // at its ends, lower-cased; at the end of the file an empty line.
  std::string NextLine() {
    if (pending_) {
      pending_ = false;
      lineNo_ = heldLineNo_;
      return std::move(held_);
    }
    std::string line;
    while (!f_.Eof()) {
      f_.ReadlnTo(line);
      lineNo_ = f_.LineNo;
      const auto first = std::find_if(line.begin(), line.end(),
                                      [](char c) { return static_cast<unsigned char>(c) > ' '; });
      const auto last = std::find_if(line.rbegin(), line.rend(), [](char c) {
                          return static_cast<unsigned char>(c) > ' ';
                        }).base();
      if (first < last)
        return LowerCase(std::string_view(&*first, static_cast<size_t>(last - first)));
    }
    return {};
  }

  // A line that belongs to the next mesh is read again by the scene's loop.
  bool HoldIfMesh(std::string& line) {
    if (GetWord(line, 1) != kMeshWord) return false;
    held_ = std::move(line);
    heldLineNo_ = lineNo_;
    pending_ = true;
    return true;
  }

  void Structural() {
    PanMessage(mkWarning, SPrintF("Error loading file: %s at line %d", path_, f_.LineNo));
  }

  static void ColonsToBlanks(std::string& line) {
    std::replace(line.begin(), line.end(), ':', ' ');
  }

  // A heading line whose first word must be `word`; else the report, and false.
  bool Heading(const char* word) {
    std::string line = NextLine();
    if (GetWord(line, 1) == word) return true;
    Structural();
    HoldIfMesh(line);
    return false;
  }

  void ReadMesh(const std::string& heading, int headingLine) {
    std::string word;
    int32_t nv = 0, nf = 0;
    if (!SScanF(heading, "%s vertices: %d faces: %d", word, nv, nf)) return;
    if (!Heading("VERTEX")) return;
    // Owned here until its faces are read, so a mesh that is dropped, or an error that ends the
    // import, frees it.
    std::unique_ptr<TJKSector> sector = level_.NewSector();
    const int number = level_.sectors.Count();
    for (int32_t i = 0; i < nv; ++i) {
      // Only the end of the file gives an empty line; a line the file ends inside is cut too.
      std::string line = NextLine();
      ColonsToBlanks(line);
      const bool cut = EndsBeforeFields(line, kVertexFormat);
      if (line.empty() || (cut && AtEnd())) {
        PanMessage(mkWarning, SPrintF("%s: the file ends after %d of the %d vertices of a mesh, "
                                      "which is left out",
                                      path_, i, nv));
        return;
      }
      TJKVertex* v = sector->NewVertex();
      int32_t num = 0;
      if (!SScanF(line, kVertexFormat, num, v->x, v->y, v->z) || cut) ReportConversionError(f_);
      // A corner the level cannot hold stops the reading here; the meshes before it stay.
      CheckImportNumber(v->x, 1.0, "X");
      CheckImportNumber(v->y, 1.0, "Y");
      CheckImportNumber(v->z, 1.0, "Z");
      if (num != i) Structural();
    }
    if (!Heading("FACE")) return;
    // Lines that are no face (smoothing groups, materials) are not counted; the next mesh ends
    // the list whatever its count says. A list that ends before its count keeps the faces read,
    // with a warning, as the consistency check will find the sector open.
    for (int32_t i = 0; i < nf;) {
      std::string line = NextLine();
      const bool face = GetWord(line, 1) == "FACE";
      if (face) ColonsToBlanks(line);
      // A face line the file ends inside is no face.
      const bool cut = face && EndsBeforeFields(line, kFaceFormat);
      if (line.empty() || (cut && AtEnd())) {
        PanMessage(mkWarning, SPrintF("%s: the file ends after %d of the %d faces of sector %d",
                                      path_, i, nf, number));
        break;
      }
      if (HoldIfMesh(line)) {
        PanMessage(mkWarning,
                   SPrintF("%s: line %d starts a new mesh after %d of the %d faces of sector %d",
                           path_, f_.LineNo, i, nf, number));
        break;
      }
      if (!face) continue;
      int32_t num = 0, a = 0, b = 0, c = 0;
      if (!SScanF(line, kFaceFormat, num, a, b, c) || cut) ReportConversionError(f_);
      if (num != i) Structural();
      ++i;
      std::unique_ptr<TJKSurface> s = sector->NewSurface();
      for (const int32_t k : {a, b, c})
        s->AddVertex(sector->vertices[k]);
      sector->surfaces.Add(std::move(s));
    }
    TJKSector* added = level_.sectors.Add(std::move(sector));
    meshLines_.push_back(headingLine);
    for (TJKSurface* s : added->surfaces)
      s->NewRecalcAll();
    added->Renumber();
  }

  TJKLevel& level_;
  TTextFile& f_;
  const std::string& path_;
  bool pending_ = false;
  std::string held_;
  int lineNo_ = 0;     // the line of the last line NextLine gave
  int heldLineNo_ = 0; // the line of the line held
  std::vector<int> meshLines_;
};

} // namespace

bool TJKLevel::ImportAsc(const std::string& path) {
  // A damaged file reports many lines: one box for the import, the lines in Messages.
  const TOneErrorBox oneBox("importing " + path);
  const std::unique_ptr<TLECTextFile> f = OpenImportFile(path);
  if (!f) return false;
  // The level is built apart, as a cleared one, and takes this one's place only when the level's
  // files can hold it.
  TJKLevel built;
  built.Clear();
  const TLevelPPUScope ppu(built);
  Progress.SetMsg("Importing ASC");
  Progress.Reset(100);
  TAscReader reader(built, *f, path);
  try {
    reader.Read();
  } catch (const std::exception& e) {
    ReportReadError(e, path, f->LineNo);
  }
  // Whatever ended the reading, the meshes read so far stay, with a player to start from.
  Progress.Hide();
  CloseImportFile(*f, path);
  built.RenumSecs();
  built.Things.Add(built.NewThing());
  built.MasterCMP.clear();
  return TakeImportedLevel(*this, built, path, [&reader](int sector) {
    return SPrintF("the mesh at line %d", reader.MeshLines()[static_cast<size_t>(sector)]);
  });
}

} // namespace mox
