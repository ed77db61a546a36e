/*
 * Wraps one sector, found again by its ID through Sector(), which also keeps its position for
 * Position(). Vertex changes are tried first with a transform trial that recomputes normals,
 * centre and radius, and a fault refuses the change, taking back a vertex already appended.
 * Surface adds and inserts work on the sector's list directly; a surface delete first drops that
 * surface's wrappers in every level object. Setters check the sector, then the value, then write;
 * Update renumbers and notifies.
 */
#include "automation/core/OLESector.h"

#include "automation/core/ClientRanges.h"
#include "automation/core/ClientValues.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLESurface.h"
#include "editor/ops/Delete.h"
#include "editor/ops/TransformTrial.h"
#include "level/base/Exceptions.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

namespace {

// Refuses a change of the sector's vertices that the trial finds would leave a surface normal,
// the sector's centre or its radius (which the JKL gives each sector) not finite, or a vertex
// where the JKL writes it as one with another.
void CheckTrial(TTransformTrial& trial) {
  // An empty fault means the trial found every value finite and every vertex distinct in the JKL.
  if (const std::string fault = trial.Fault(); !fault.empty())
    throw EMoxError("Not a valid vertex: " + fault);
}

} // namespace

// The sector's num is the first place the lookup tries, so a sector that has not moved is found
// without a search.
TOLESector::TOLESector(TOLELevel& level, TJKSector* sector)
    : TOLEIdItem(level, sector, sector->num) {}

TJKSector& TOLESector::Sector() {
  return Checked(Level ? &Level->sectors.Items() : nullptr);
}

// ---- surfaces ----

int TOLESector::AddSurface() {
  TJKSector& s = Sector();
  std::unique_ptr<TJKSurface> surface = s.NewSurface();
  // The surface count is the index it will get, e.g. 3 surfaces give num 3 at index 3, so no
  // renumbering is needed.
  surface->num = s.surfaces.Count();
  s.surfaces.Add(std::move(surface));
  return s.surfaces.Count() - 1;
}

int TOLESector::InsertSurface(int i) {
  TJKSector& s = Sector();
  s.surfaces.Insert(i, s.NewSurface());
  // Insertion shifts every later surface, so all numbers are set again.
  s.Renumber();
  return i;
}

void TOLESector::DeleteSurface(int i) {
  TJKSurface* surface = Sector().surfaces[i];
  TOLELevel::ItemDeleted(TAutoKind::Surface, surface);
  // Position() is current because Sector() ran just above, through the surfaces list lookup.
  mox::DeleteSurface(*Level, Position(), i);
}

TOLESurface* TOLESector::GetSurface(int i) {
  // Run for its check and to refresh the position that Position() returns.
  Sector();
  return LevelObject().GetSurface(Position(), i);
}

// ---- vertices ----

int TOLESector::AddVertex(double x, double y, double z) {
  TJKSector& s = Sector();
  CheckNumbers({x, y, z});
  TJKVertex* v = s.NewVertex();
  v->x = x;
  v->y = y;
  v->z = z;
  // The new vertex counts in the sector's centre and radius; it goes again when they would not
  // be finite.
  TTransformTrial trial([](const TVector& p) { return p; });
  // The identity transform recomputes the sector from its vertices as they are, the new one
  // included.
  trial.Recalc(&s, true);
  try {
    CheckTrial(trial);
  } catch (...) {
    // NewVertex appended the vertex, so the last one is the new one.
    s.vertices.Delete(s.vertices.Count() - 1);
    throw;
  }
  return s.vertices.Count() - 1;
}

int TOLESector::FindVertex(double x, double y, double z) {
  return Sector().FindVX(x, y, z);
}

void TOLESector::DeleteVertex(int i) {
  TJKSector& s = Sector();
  TJKVertex* v = s.vertices[i];
  // Corners are walked from the last down, so deleting one does not shift a corner still to be
  // visited; with v at corners 1 and 3, corner 3 goes first, then 1.
  for (TJKSurface* surface : s.surfaces)
    for (int c = surface->VertexCount() - 1; c >= 0; --c)
      if (surface->Vertices->GetItem(c) == v) surface->DeleteVertex(c);
  s.vertices.Delete(i);
  // Renumbering makes the vertices' numbers match their positions after the removal.
  s.Renumber();
}

void TOLESector::GetVertex(int i, double& x, double& y, double& z) {
  const TJKVertex* v = Sector().vertices[i];
  x = v->x;
  y = v->y;
  z = v->z;
}

void TOLESector::SetVertex(int i, double x, double y, double z) {
  TJKSector& s = Sector();
  TJKVertex* v = s.vertices[i];
  CheckNumbers({x, y, z});
  const TVector to{x, y, z};
  // The trial moves only vertex v to the target and recomputes the sector; the vertex itself is
  // written only once the trial passes, so a refused move leaves it unchanged.
  TTransformTrial trial([to](const TVector&) { return to; });
  trial.Vertex(v);
  trial.Recalc(&s, true);
  CheckTrial(trial);
  v->x = x;
  v->y = y;
  v->z = z;
}

// ---- notification, tint ----

void TOLESector::Update() {
  TJKSector& s = Sector();
  // Numbers are set from positions before the change is announced.
  s.Renumber();
  hooks::SectorChanged(&s);
}

void TOLESector::GetTint(double& r, double& g, double& b) {
  const TTint& tint = Sector().Tint;
  r = tint.R;
  g = tint.G;
  b = tint.B;
}

void TOLESector::SetTint(double r, double g, double b) {
  TTint& tint = Sector().Tint;
  CheckNumbers({r, g, b});
  tint.R = r;
  tint.G = g;
  tint.B = b;
}

// ---- properties ----

int TOLESector::Get_NVertices() {
  return Sector().vertices.Count();
}
int TOLESector::Get_NSurfaces() {
  return Sector().surfaces.Count();
}
double TOLESector::Get_Tinx_R() {
  return Sector().Tint.R;
}
double TOLESector::Get_Tinx_G() {
  return Sector().Tint.G;
}
double TOLESector::Get_Tinx_B() {
  return Sector().Tint.B;
}
int TOLESector::Get_Flags() {
  return Sector().Flags;
}
void TOLESector::Set_Flags(int value) {
  // Flags are stored as given, with no check.
  Sector().Flags = value;
}
double TOLESector::Get_Ambient() {
  return Sector().Ambient;
}
void TOLESector::Set_Ambient(double value) {
  TJKSector& s = Sector();
  CheckNumbers({value});
  s.Ambient = value;
}
double TOLESector::Get_ExtraLight() {
  return Sector().ExtraLight;
}
void TOLESector::Set_ExtraLight(double value) {
  TJKSector& s = Sector();
  CheckNumbers({value});
  s.ExtraLight = value;
}
std::string TOLESector::Get_ColorMap() {
  return Sector().ColorMap;
}
void TOLESector::Set_ColorMap(const std::string& value) {
  TJKSector& s = Sector();
  CheckText(TTextField::ColorMap, value);
  s.ColorMap = value;
}
std::string TOLESector::Get_Sound() {
  return Sector().Sound;
}
void TOLESector::Set_Sound(const std::string& value) {
  TJKSector& s = Sector();
  CheckText(TTextField::Sound, value);
  s.Sound = value;
}
double TOLESector::Get_Volume() {
  return Sector().Volume;
}
void TOLESector::Set_Volume(double value) {
  TJKSector& s = Sector();
  CheckNumbers({value});
  s.Volume = value;
}
int TOLESector::Get_Layer() {
  return Sector().Layer;
}
void TOLESector::Set_Layer(int value) {
  TJKSector& s = Sector();
  CheckLayer(*Level, value);
  s.Layer = value;
}

} // namespace mox
