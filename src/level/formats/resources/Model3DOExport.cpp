/*
 * Turns sectors into a 3DO model and checks whether the 3DO import would give them back.
 * SectorsModelFault must get the sectors in the order SectorsAs3DO used, because it names the
 * problem of mesh m by sectors[m]. Its checks run from the cheapest to the most costly: empty
 * sectors, then each mesh, then a trial import into a scratch level.
 */
#include "level/formats/resources/Model3DOExport.h"

#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/formats/imports/Model3DOImport.h"
#include "level/formats/level/WriteGuards.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Level.h"

namespace mox {

std::unique_ptr<T3DO> SectorsAs3DO(const std::vector<TJKSector*>& sectors, const TVector& origin,
                                   const std::string& fileName) {
  auto model = std::make_unique<T3DO>();
  int k = 0;
  for (TJKSector* sector : sectors) {
    // A face finds its mesh vertex by the sector vertex's num, so num must be the vertex's place
    // in the sector's list: mesh vertex i is the copy of sector vertex i.
    sector->Renumber();
    T3DOMesh* mesh = model->Meshes.Add(model->NewMesh());
    mesh->Name = ChangeFileExt(fileName, std::to_string(k++));
    TVertices& vxs = *mesh->GetVXs();
    for (int i = 0; i < sector->vertices.Count(); ++i) {
      const TJKVertex* v = sector->vertices[i];
      auto mv = std::make_unique<TVertex>();
      mv->x = v->x - origin.x;
      mv->y = v->y - origin.y;
      mv->z = v->z - origin.z;
      vxs.Add(mv.release());
    }
    for (int s = 0; s < sector->surfaces.Count(); ++s) {
      const TJKSurface* surface = sector->surfaces[s];
      T3DOFace* face = mesh->faces.Add(std::make_unique<T3DOFace>());
      // IndexOf gives -1 for a name not yet listed, and Add returns the new name's index, so
      // surfaces of one material share a Mats entry.
      int mat = model->Mats.IndexOf(surface->Material);
      if (mat < 0) mat = model->Mats.Add(surface->Material);
      face->Mat = mat;
      face->FaceType = (surface->FaceFlags & 0x2) ? 2 : 0;
      face->Geo = surface->Geo;
      face->Light = surface->Light;
      face->Tex = surface->Tex;
      face->ExtraLight = static_cast<float>(surface->ExtraLight);
      // AddVertex returns the new corner's place, whose texture vertex then takes corner c's
      // coordinates: a quad's corners 0, 1, 2, 3 become 3, 2, 1, 0.
      for (int c = surface->VertexCount() - 1; c >= 0; --c) {
        const int at = face->AddVertex(vxs.GetItem(surface->Vertices->GetItem(c)->num));
        const TTXVertex* tx = surface->TXVertices->GetItem(c);
        face->TXVertices->GetItem(at)->u = tx->u;
        face->TXVertices->GetItem(at)->v = tx->v;
      }
    }
  }
  return model;
}

std::string SectorsModelFault(const std::vector<TJKSector*>& sectors, const T3DO& model) {
  std::vector<std::string> empty;
  for (const TJKSector* sector : sectors)
    if (sector->surfaces.Count() == 0) empty.push_back(std::to_string(sector->num));
  if (!empty.empty()) {
    std::string list;
    // Sectors 4 and 7 give "sectors 4, 7 have no surfaces"; one sector gives "sector 4 has".
    for (const std::string& n : empty)
      list += (list.empty() ? "" : ", ") + n;
    return SPrintF("%s %s no surfaces: the meshes of a 3DO model need faces",
                   empty.size() == 1 ? "sector " + list : "sectors " + list,
                   empty.size() == 1 ? "has" : "have");
  }
  for (int m = 0; m < model.Meshes.Count(); ++m) {
    T3DOMeshFault fault;
    if (!Find3DOMeshFault(model, m, model.Meshes[m]->faces.Count(), fault)) continue;
    // A fault that names a vertex is reported by the vertex, any other by the face.
    const std::string where =
        fault.Vertex >= 0 ? SPrintF("vertex %d", fault.Vertex) : SPrintF("surface %d", fault.Face);
    return SPrintF("sector %d, %s: %s; the 3DO import would not read it back",
                   sectors[static_cast<size_t>(m)]->num, where, fault.Message);
  }
  // Nor does it give back sectors that the level's files could not hold: it refuses the model.
  TJKLevel back;
  back.Clear();
  Add3DOMeshSectors(back, model, model.Meshes.Count());
  const std::vector<TUnwritableSector> unwritable = UnwritableSectors(back);
  if (unwritable.empty()) return {};
  // The fault names the sector by its mesh; the message by its number in the level.
  const TUnwritableSector& first = unwritable.front();
  const std::string mesh = SPrintF("Sector %d", first.Sector);
  std::string fault = first.Fault;
  // rfind at 0 tests for the prefix: for back's sector 2 a fault "Sector 2<rest>" keeps only
  // <rest>, and the message puts in sectors[2]->num instead.
  if (fault.rfind(mesh, 0) == 0) fault.erase(0, mesh.size());
  return SPrintF("sector %d%s; the 3DO import would not read it back",
                 sectors[static_cast<size_t>(first.Sector)]->num, fault);
}

} // namespace mox
