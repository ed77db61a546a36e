// The import of a 3DO model: every mesh of its first geoset becomes one sector whose surfaces are
// the mesh's faces, turned to face into the sector. A mesh that the level cannot hold (a number
// out of the imports' bound, a face of fewer than three corners, or the line that ended the
// reading) ends the import at its line; the meshes before it stay. A level that the level's
// files could not hold (vertices the JKL would write as one) is refused whole.

#include "level/formats/imports/Model3DOImport.h"
#include "level/base/MathUtils.h"
#include "level/base/Messages.h"
#include "level/base/OneErrorBox.h"
#include "level/base/TextUtils.h"
#include "level/formats/imports/ImportFiles.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace mox {

namespace {

// The first of the values that the level cannot hold, as the fault of its vertex or face.
bool OutOfBound(std::initializer_list<std::pair<double, const char*>> values, int vertex, int face,
                T3DOMeshFault& fault) {
  for (const auto& [value, field] : values)
    if (!IsImportableNumber(value)) {
      fault = {vertex, face, std::string(field) + " is not a number the level can hold"};
      return true;
    }
  return false;
}

} // namespace

bool Find3DOMeshFault(const T3DO& model, int m, int faces, T3DOMeshFault& fault) {
  const T3DOMesh* mesh = model.Meshes[m];
  const TVertices& vertices = *mesh->GetVXs();
  for (int i = 0; i < vertices.Count(); ++i) {
    const TVertex* v = vertices.GetItem(i);
    if (OutOfBound({{v->x, "X"}, {v->y, "Y"}, {v->z, "Z"}}, i, -1, fault)) return true;
  }
  for (int f = 0; f < std::min(faces, mesh->faces.Count()); ++f) {
    const T3DOFace* face = mesh->faces[f];
    const int n = face->VertexCount();
    if (n < 3) {
      fault = {-1, f, SPrintF("a face of %d corners: a surface needs 3 or more", n)};
      return true;
    }
    if (face->Mat != -1 && (face->Mat < 0 || face->Mat >= model.Mats.Count())) {
      fault = {-1, f,
               SPrintF("a face names material %d of the model's %d materials", face->Mat,
                       model.Mats.Count())};
      return true;
    }
    if (OutOfBound({{face->ExtraLight, "the extra light"}}, -1, f, fault)) return true;
    for (int k = 0; k < n; ++k) {
      const TTXVertex* t = face->TXVertices->GetItem(k);
      if (OutOfBound({{t->u, "U"}, {t->v, "V"}}, -1, f, fault)) return true;
    }
  }
  return false;
}

namespace {

// Why a mesh of the file cannot become a sector: the line and the message.
struct TMeshFault {
  int line = 0;
  std::string message;
};

// The first fault of mesh m in the order of its lines; false when it has none.
bool FindMeshFault(const T3DO& model, const T3DOFileLines& lines, int m, TMeshFault& fault) {
  const T3DOFileLines::TMesh& at = lines.Meshes[static_cast<size_t>(m)];
  // The error that ended the reading inside this mesh stands after everything read of it, but
  // for the face it cut, which it stands for.
  const bool ended = lines.ErrorMesh == m;
  int faces = static_cast<int>(at.Faces.size());
  if (ended)
    faces = static_cast<int>(std::lower_bound(at.Faces.begin(), at.Faces.end(), lines.ErrorLine) -
                             at.Faces.begin());
  T3DOMeshFault found;
  if (Find3DOMeshFault(model, m, faces, found)) {
    fault = {found.Vertex >= 0 ? at.Vertices[static_cast<size_t>(found.Vertex)]
                               : at.Faces[static_cast<size_t>(found.Face)],
             found.Message};
    return true;
  }
  if (ended) {
    fault = {lines.ErrorLine, lines.Error};
    return true;
  }
  return false;
}

// A sector of the level from mesh m: its vertices, and a surface for each face with the corners
// in the opposite order, so that the model's outward faces look into the sector.
void AddMeshSector(TJKLevel& level, const T3DO& model, int m) {
  T3DOMesh* mesh = model.Meshes[m];
  TJKSector* sector = level.sectors.Add(level.NewSector());
  sector->Flags &= kEditorFlagBit; // only the editor's own bit is kept
  TVertices* meshVertices = mesh->GetVXs();
  for (int i = 0; i < meshVertices->Count(); ++i) {
    TVertex* mv = meshVertices->GetItem(i);
    mv->num = i;
    TJKVertex* v = sector->NewVertex();
    v->x = mv->x;
    v->y = mv->y;
    v->z = mv->z;
  }
  for (int f = 0; f < mesh->faces.Count(); ++f) {
    T3DOFace* face = mesh->faces[f];
    TJKSurface* surface = sector->surfaces.Add(sector->NewSurface());
    surface->Adjoin = nullptr;
    surface->Material = model.GetMat(face->Mat);
    surface->Geo = face->Geo;
    surface->Light = face->Light;
    surface->Tex = face->Tex;
    if (face->FaceType & 0x2) surface->FaceFlags = SetFlags(surface->FaceFlags, 0x2);
    surface->ExtraLight = face->ExtraLight;
    const int n = face->VertexCount();
    for (int i = n - 1; i >= 0; --i) {
      const int vx = face->Vertices->GetItem(i)->num;
      if (vx < 0 || vx >= sector->vertices.Count()) continue;
      const int corner = surface->AddVertex(sector->vertices[vx]);
      if (i < face->TXVertices->Count())
        surface->TXVertices->GetItem(corner)->Assign(*face->TXVertices->GetItem(i));
    }
    surface->ReCalc();
  }
}

} // namespace

void Add3DOMeshSectors(TJKLevel& level, const T3DO& model, int meshes) {
  for (int m = 0; m < meshes; ++m)
    AddMeshSector(level, model, m);
  level.RenumSecs();
  for (TJKSector* s : level.sectors)
    s->Renumber();
}

bool TJKLevel::Import3DO(const std::string& path) {
  const TOneErrorBox oneBox("importing " + path);
  T3DOFileLines lines;
  std::unique_ptr<T3DO> model;
  try {
    model = T3DO::CreateFromFile(path, 0, &lines);
  } catch (const std::exception& e) {
    // The present level stays as it is.
    PanMessage(mkError, "Can't import " + path + ": " + e.what());
    return false;
  }
  // The meshes before the first that the level cannot hold, and what ended the import; an error
  // after the meshes (in the hierarchy, say) leaves them as they were read.
  int good = 0;
  TMeshFault fault;
  bool ended = false;
  for (; good < model->Meshes.Count() && !ended; ++good)
    if (FindMeshFault(*model, lines, good, fault)) ended = true;
  if (ended) {
    --good;
  } else if (!lines.Error.empty()) {
    fault = {lines.ErrorLine, lines.Error};
    ended = true;
  }
  // The level is built apart, as a cleared one, and takes this one's place only when the level's
  // files can hold it.
  TJKLevel built;
  built.Clear();
  const TLevelPPUScope ppu(built);
  Add3DOMeshSectors(built, *model, good);
  if (ended) ReportLineError(path, fault.line, fault.message);
  // Whatever ended the import, the meshes before stay, with a player to start from.
  built.Things.Add(built.NewThing());
  built.RenumThings();
  return TakeImportedLevel(*this, built, path, [&model](int sector) {
    const std::string& name = model->Meshes[sector]->Name;
    return SPrintF("mesh %d", sector) + (name.empty() ? "" : " (" + name + ")");
  });
}

} // namespace mox
