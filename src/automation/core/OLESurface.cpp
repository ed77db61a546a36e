/*
 * Wraps one surface, found by its serial rather than its position or address: Surface() looks in
 * the last known sector at the last known slot, then in every other sector, and keeps where it was
 * found. Corner changes are made first, then checked by recomputing the sector's normals, and
 * undone if any would not be finite. The first write to a scale or the surface flags after an
 * Update notes the texture values, and Update recalculates the surface and lets its texture follow
 * from them. Setters check the surface, then the value.
 */
#include "automation/core/OLESurface.h"

#include "automation/core/ClientRanges.h"
#include "automation/core/ClientValues.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/TransformTrial.h"
#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

namespace {

// Refuses a change of the surface's corners, made already, that would leave a normal of its
// sector not finite; `undo` puts the corners back first.
template <class Undo> void CheckNormals(TJKSector& sector, Undo undo) {
  // The identity transform recomputes the sector's normals from its corners as they now stand.
  TTransformTrial trial([](const TVector& p) { return p; });
  trial.Recalc(&sector, true);
  if (const std::string fault = trial.Fault(); !fault.empty()) {
    // The corners are put back before raising, so a refused change leaves the surface as it was.
    undo();
    throw EMoxError("Not a valid corner: " + fault);
  }
}

} // namespace

// The sector's num and the surface's num seed the hints, so the first lookup tries where the
// surface is now.
TOLESurface::TOLESurface(TOLELevel& level, TJKSurface* surface)
    : TOLEItem(level, KeyOf(*surface)), serial_(surface->Serial), sectorHint_(surface->sector->num),
      hint_(surface->num) {}

TJKSurface& TOLESurface::Surface() {
  CheckAlive();
  if (!Level) Gone();
  const auto& sectors = Level->sectors.Items();
  const int n = static_cast<int>(sectors.size());
  // The surfaces list holds polygons; each is a surface, whose serial is the key.
  const auto serialOf = [](const TPolygon* f) { return static_cast<const TJKSurface*>(f)->Serial; };
  // Whether sector sc holds the surface (tried at sf first); the hints then name where.
  const auto holds = [&](int sc, int sf) {
    const TSurfaces& surfaces = sectors[static_cast<std::size_t>(sc)]->surfaces;
    // The local sf is the hint and is updated by the search; the members change only on success.
    if (FindByKey(surfaces.Items(), serialOf, serial_, sf) < 0) return false;
    sectorHint_ = sc;
    hint_ = sf;
    return true;
  };
  // Where it was found last, then in every sector: a merge or a cleave may have moved it.
  bool found = sectorHint_ >= 0 && sectorHint_ < n && holds(sectorHint_, hint_);
  // E.g. last seen in sector 4 at slot 2, then moved by a cleave to sector 7: the try in sector 4
  // fails, the scan skips sector 4 and finds it in sector 7, whose slot becomes the hint.
  for (int sc = 0; sc < n && !found; ++sc)
    found = sc != sectorHint_ && holds(sc, -1);
  if (!found) Gone();
  // Once found, the hints name the sector and the slot of the surface.
  return *sectors[static_cast<std::size_t>(sectorHint_)]->surfaces.GetItem(hint_);
}

TTXVertex& TOLESurface::Corner(int i) {
  // Corner i's texture vertex; an index outside the list raises the list's error.
  return *Surface().TXVertices->GetItem(i);
}

// ---- notification ----

void TOLESurface::Update() {
  TJKSurface& s = Surface();
  // Update does not notify; UpdateSector announces the change of the surface's sector.
  s.RecalcAll();
  // Only when a scale or the surface flags changed since the last Update do the noted values steer
  // the texture.
  if (textureBefore_)
    FollowTextureValues(&s, textureBefore_->UScale, textureBefore_->VScale,
                        textureBefore_->Mirrored);
  // Cleared so the next batch of writes notes fresh values.
  textureBefore_.reset();
}

void TOLESurface::NoteTextureValues(const TJKSurface& s) {
  // Only the first write after an Update is noted, e.g. UScale set 1 to 2 then 3 keeps 1 as the
  // value before.
  if (!textureBefore_)
    textureBefore_ = TTextureValues{s.UScale, s.VScale, (s.SurfFlags & kSurfTexMirrored) != 0};
}

void TOLESurface::UpdateSector() {
  hooks::SectorChanged(Surface().sector);
}

void TOLESurface::GetNormal(double& x, double& y, double& z) {
  const TVector& n = Surface().normal;
  x = n.x;
  y = n.y;
  z = n.z;
}

// ---- adjoin ----

void TOLESurface::GetAdjoin(int& sc, int& sf) {
  const TJKSurface* adjoin = Surface().Adjoin;
  // Both are -1 when there is no adjoin or its place cannot be found in the lists.
  sc = sf = -1;
  if (!adjoin) return;
  // An adjoin always names a live surface; its numbers are checked against the lists.
  sc = PositionOf(Level->sectors.Items(), adjoin->sector, adjoin->sector->num);
  // The adjoin's own numbers are tried first as positions, and the lists are searched when they do
  // not match.
  if (sc >= 0) sf = PositionOf(adjoin->sector->surfaces.Items(), adjoin, adjoin->num);
  // A sector found without the surface in it yields no sector either.
  if (sf < 0) sc = -1;
}

void TOLESurface::SetAdjoin(int sc, int sf) {
  TJKSurface& s = Surface();
  // Sector -1 removes the adjoin from both sides, as the editor's Unadjoin does, so that no
  // one-sided adjoin is left behind; any other negative number names no sector.
  if (sc == -1) {
    // Both sides lose the adjoin, as the editor's Unadjoin does it.
    UnadjoinSurface(&s);
    return;
  }
  // From here only this surface's Adjoin is set; the other surface's is not changed.
  if (sc < 0)
    throw EMoxError(
        Format("Not a valid adjoin: sector %d does not exist; -1 removes the adjoin", sc));
  // A position outside the lists raises the list's error.
  s.Adjoin = Level->sectors[sc]->surfaces[sf];
}

int TOLESurface::GetAdjoinSC() {
  // Both getters run the full lookup and keep one half of its result.
  int sc = -1, sf = -1;
  GetAdjoin(sc, sf);
  return sc;
}

int TOLESurface::GetAdjoinSF() {
  int sc = -1, sf = -1;
  GetAdjoin(sc, sf);
  return sf;
}

// ---- flags and modes ----

void TOLESurface::GetFlags(int& adjoinFlags, int& surfFlags, int& faceFlags) {
  const TJKSurface& s = Surface();
  adjoinFlags = s.AdjoinFlags;
  surfFlags = s.SurfFlags;
  faceFlags = s.FaceFlags;
}

void TOLESurface::SetFlags(int adjoinFlags, int surfFlags, int faceFlags) {
  TJKSurface& s = Surface();
  // The mirrored bit lives in the surface flags, so the texture values are noted before they can
  // change.
  NoteTextureValues(s);
  s.AdjoinFlags = adjoinFlags;
  s.SurfFlags = surfFlags;
  s.FaceFlags = faceFlags;
}

void TOLESurface::GetGeoLightTex(int& geo, int& light, int& tex) {
  const TJKSurface& s = Surface();
  geo = s.Geo;
  light = s.Light;
  tex = s.Tex;
}

void TOLESurface::SetGeoLightTex(int geo, int light, int tex) {
  TJKSurface& s = Surface();
  // All three modes are checked before any is written.
  CheckModes(geo, light, tex);
  s.Geo = geo;
  s.Light = light;
  s.Tex = tex;
}

// ---- corners ----

void TOLESurface::InsertVertex(int i, int v) {
  TJKSurface& s = Surface();
  // The vertex is taken from the surface's own sector; an index outside its list raises the list's
  // error.
  TJKVertex* vertex = s.sector->vertices[v];
  // The game takes no surface of more corners.
  if (s.VertexCount() >= kMaxSurfaceVertices)
    throw EMoxError(Format("Too many corners: a surface has at most %d, the most the game takes",
                           kMaxSurfaceVertices));
  // The corner count was checked before inserting, so a refused insert changes nothing.
  s.InsertVertex(i, vertex);
  // Taking back the corner just inserted at i restores the surface.
  CheckNormals(*s.sector, [&] { s.DeleteVertex(i); });
}

void TOLESurface::DeleteVertex(int i) {
  // The corner is removed without a normals check.
  Surface().DeleteVertex(i);
}

int TOLESurface::GetVertex(int i) {
  TJKSurface& s = Surface();
  const TVertex* v = s.Vertices->GetItem(i);
  // The vertex's num is tried first as its position; -1 when it is not in the sector's list.
  return PositionOf(s.sector->vertices.Items(), v, v->num);
}

void TOLESurface::SetVertex(int i, int v) {
  TJKSurface& s = Surface();
  TJKVertex* vertex = s.sector->vertices[v];
  // The old vertex is kept so a refused change can put it back.
  TVertex* old = s.Vertices->GetItem(i);
  s.Vertices->SetItem(i, vertex);
  CheckNormals(*s.sector, [&] { s.Vertices->SetItem(i, old); });
}

void TOLESurface::GetVertexUV(int i, double& u, double& v) {
  const TTXVertex& t = Corner(i);
  u = t.u;
  v = t.v;
}

void TOLESurface::SetVertexUV(int i, double u, double v) {
  TTXVertex& t = Corner(i);
  CheckNumbers({u, v});
  // Texture coordinates are stored as singles once checked.
  t.u = ToSingle(u);
  t.v = ToSingle(v);
}

double TOLESurface::GetVertexLight(int i) {
  return Corner(i).Intensity;
}

void TOLESurface::SetVertexLight(int i, double intensity) {
  TTXVertex& t = Corner(i);
  CheckNumbers({intensity});
  t.Intensity = ToSingle(intensity);
}

void TOLESurface::GetVertexRGB(int i, double& r, double& g, double& b) {
  const TTXVertex& t = Corner(i);
  r = t.R;
  g = t.G;
  b = t.B;
}

void TOLESurface::SetVertexRGB(int i, double r, double g, double b) {
  TTXVertex& t = Corner(i);
  CheckNumbers({r, g, b});
  t.R = ToSingle(r);
  t.G = ToSingle(g);
  t.B = ToSingle(b);
}

double TOLESurface::GetVertexU(int i) {
  return Corner(i).u;
}
double TOLESurface::GetVertexV(int i) {
  return Corner(i).v;
}
double TOLESurface::GetVertexR(int i) {
  return Corner(i).R;
}
double TOLESurface::GetVertexG(int i) {
  return Corner(i).G;
}
double TOLESurface::GetVertexB(int i) {
  return Corner(i).B;
}

// ---- properties ----

int TOLESurface::Get_AdjoinFlags() {
  return Surface().AdjoinFlags;
}
void TOLESurface::Set_AdjoinFlags(int value) {
  // Adjoin flags hold no texture value, so nothing is noted.
  Surface().AdjoinFlags = value;
}
int TOLESurface::Get_SurfFlags() {
  return Surface().SurfFlags;
}
void TOLESurface::Set_SurfFlags(int value) {
  TJKSurface& s = Surface();
  // The mirrored bit may change, so the texture values are noted first.
  NoteTextureValues(s);
  s.SurfFlags = value;
}
int TOLESurface::Get_FaceFlags() {
  return Surface().FaceFlags;
}
void TOLESurface::Set_FaceFlags(int value) {
  // Face flags are stored as given, with no check.
  Surface().FaceFlags = value;
}
int TOLESurface::Get_Geo() {
  return Surface().Geo;
}
int TOLESurface::Get_Light() {
  return Surface().Light;
}
int TOLESurface::Get_Tex() {
  return Surface().Tex;
}
std::string TOLESurface::Get_Material() {
  return Surface().Material;
}
void TOLESurface::Set_Material(const std::string& value) {
  TJKSurface& s = Surface();
  CheckText(TTextField::Material, value);
  s.Material = value;
}
double TOLESurface::Get_ExtraLight() {
  return Surface().ExtraLight;
}
void TOLESurface::Set_ExtraLight(double value) {
  TJKSurface& s = Surface();
  CheckNumbers({value});
  s.ExtraLight = value;
}
double TOLESurface::Get_TXScale() {
  return Surface().UScale;
}
void TOLESurface::Set_TXScale(double value) {
  TJKSurface& s = Surface();
  CheckNumbers({value});
  // One scale sets both axes; the getter reads UScale.
  NoteTextureValues(s);
  s.UScale = ToSingle(value);
  s.VScale = ToSingle(value);
}
double TOLESurface::Get_UScale() {
  return Surface().UScale;
}
void TOLESurface::Set_UScale(double value) {
  TJKSurface& s = Surface();
  CheckNumbers({value});
  NoteTextureValues(s);
  s.UScale = ToSingle(value);
}
double TOLESurface::Get_VScale() {
  return Surface().VScale;
}
void TOLESurface::Set_VScale(double value) {
  TJKSurface& s = Surface();
  CheckNumbers({value});
  NoteTextureValues(s);
  s.VScale = ToSingle(value);
}
double TOLESurface::Get_NormalX() {
  return Surface().normal.x;
}
double TOLESurface::Get_NormalY() {
  return Surface().normal.y;
}
double TOLESurface::Get_NormalZ() {
  return Surface().normal.z;
}
// The number of corners the surface has now.
int TOLESurface::Get_Nvertices() {
  return Surface().VertexCount();
}

} // namespace mox
