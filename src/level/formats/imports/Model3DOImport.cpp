// The import of a 3DO model: every mesh of its first geoset becomes one sector whose surfaces are
// the mesh's faces, turned to face into the sector. A mesh that the level cannot hold (a number
// out of the imports' bound, a face of fewer than three corners, or the line that ended the
// reading) ends the import at its line; the meshes before it stay.

#include "level/base/MathUtils.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/imports/ImportFiles.h"
#include "level/formats/level/WriteGuards.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Level.h"

#include <memory>
#include <string>
#include <utility>

namespace mox {

namespace {

// Why a mesh cannot become a sector: the line and the message.
struct TMeshFault {
  int line = 0;
  std::string message;
};

// The first value of the number's line that the level cannot hold, as the fault of that line.
bool OutOfBound(std::initializer_list<std::pair<double, const char*>> values, int line,
                TMeshFault& fault) {
  for (const auto& [value, field] : values)
    if (!IsImportableNumber(value)) {
      fault = {line, std::string(field) + " is not a number the level can hold"};
      return true;
    }
  return false;
}

// The first fault of mesh m in the order of its lines; false when it has none.
bool FindMeshFault(const T3DO& model, const T3DOFileLines& lines, int m, TMeshFault& fault) {
  const T3DOMesh* mesh = model.Meshes[m];
  const T3DOFileLines::TMesh& at = lines.Meshes[static_cast<size_t>(m)];
  // The error that ended the reading inside this mesh stands after everything read of it, but
  // for the face it cut, which it stands for.
  const bool ended = lines.ErrorMesh == m;
  const TVertices& vertices = *mesh->GetVXs();
  for (int i = 0; i < vertices.Count(); ++i) {
    const TVertex* v = vertices.GetItem(i);
    if (OutOfBound({{v->x, "X"}, {v->y, "Y"}, {v->z, "Z"}}, at.Vertices[static_cast<size_t>(i)],
                   fault))
      return true;
  }
  for (int f = 0; f < mesh->faces.Count(); ++f) {
    const T3DOFace* face = mesh->faces[f];
    const int line = at.Faces[static_cast<size_t>(f)];
    if (ended && line >= lines.ErrorLine) break;
    const int n = face->VertexCount();
    if (n < 3) {
      fault = {line, SPrintF("a face of %d corners: a surface needs 3 or more", n)};
      return true;
    }
    if (OutOfBound({{face->ExtraLight, "the extra light"}}, line, fault)) return true;
    for (int k = 0; k < n; ++k) {
      const TTXVertex* t = face->TXVertices->GetItem(k);
      if (OutOfBound({{t->u, "U"}, {t->v, "V"}}, line, fault)) return true;
    }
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

bool TJKLevel::Import3DO(const std::string& path) {
  T3DOFileLines lines;
  std::unique_ptr<T3DO> model;
  try {
    model = T3DO::CreateFromFile(path, 0, &lines);
  } catch (const std::exception& e) {
    // The present level stays as it is.
    PanMessage(mkError, "Can't import " + path + ": " + e.what());
    return false;
  }
  Clear();
  bool ended = false;
  for (int m = 0; m < model->Meshes.Count() && !ended; ++m) {
    TMeshFault fault;
    ended = FindMeshFault(*model, lines, m, fault);
    if (ended)
      ReportLineError(path, fault.line, fault.message);
    else
      AddMeshSector(*this, *model, m);
  }
  // An error after the meshes (in the hierarchy, say) leaves them as they were read.
  if (!ended && !lines.Error.empty()) ReportLineError(path, lines.ErrorLine, lines.Error);
  // Whatever ended the import, the meshes before stay, with a player to start from.
  Things.Add(NewThing());
  RenumSecs();
  RenumThings();
  for (TJKSector* s : sectors)
    s->Renumber();
  ReportUnwritableSectors(*this, path);
  return true;
}

} // namespace mox
