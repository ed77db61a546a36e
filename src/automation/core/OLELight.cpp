/*
 * Wraps one editor light, found again by its ID on every call through Light(), which raises
 * EObjectGone once the light is not in the global level. Getters read its fields straight through.
 * Setters first check the light, then the client's numbers, and only then write, with no
 * notification; Update checks the light and marks the level changed.
 */
#include "automation/core/OLELight.h"

#include "automation/core/ClientRanges.h"
#include "automation/core/ClientValues.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

// A hint of -1 makes the first lookup search the whole list.
TOLELight::TOLELight(TOLELevel& level, TMoxLight* light) : TOLEIdItem(level, light, -1) {}

TMoxLight& TOLELight::Light() {
  // With no global level no list is passed, so the check raises EObjectGone.
  return Checked(Level ? &Level->Lights.Items() : nullptr);
}

void TOLELight::Update() {
  // Called only for its check: a light that is gone raises before the level is marked changed.
  Light();
  hooks::LevelChanged();
}

void TOLELight::GetXYZ(double& x, double& y, double& z) {
  const TMoxLight& l = Light();
  x = l.X;
  y = l.Y;
  z = l.Z;
}

void TOLELight::SetXYZ(double x, double y, double z) {
  TMoxLight& l = Light();
  CheckNumbers({x, y, z});
  l.X = x;
  l.Y = y;
  l.Z = z;
}

void TOLELight::GetRGB(double& r, double& g, double& b) {
  const TMoxLight& l = Light();
  r = l.R;
  g = l.G;
  b = l.B;
}

void TOLELight::SetRGB(double r, double g, double b) {
  TMoxLight& l = Light();
  CheckNumbers({r, g, b});
  // Colours are stored as singles; CheckNumbers has already kept them within that range.
  l.R = ToSingle(r);
  l.G = ToSingle(g);
  l.B = ToSingle(b);
}

void TOLELight::GetIntensity(double& intensity, double& rgbIntensity) {
  const TMoxLight& l = Light();
  intensity = l.Intensity;
  rgbIntensity = l.RGBIntensity;
}

void TOLELight::SetIntensity(double intensity, double rgbIntensity) {
  TMoxLight& l = Light();
  // Both numbers are checked before either is written, so a refused one leaves the light as it
  // was.
  CheckNumbers({intensity});
  CheckNumbers({rgbIntensity});
  l.Intensity = intensity;
  l.RGBIntensity = ToSingle(rgbIntensity);
}

double TOLELight::Get_R() {
  return Light().R;
}
double TOLELight::Get_G() {
  return Light().G;
}
double TOLELight::Get_B() {
  return Light().B;
}
double TOLELight::Get_X() {
  return Light().X;
}
double TOLELight::Get_Y() {
  return Light().Y;
}
double TOLELight::Get_Z() {
  return Light().Z;
}
double TOLELight::Get_Intensity() {
  return Light().Intensity;
}
double TOLELight::Get_RGBIntensity() {
  return Light().RGBIntensity;
}
double TOLELight::Get_Range() {
  return Light().Range;
}
void TOLELight::Set_Range(double value) {
  TMoxLight& l = Light();
  CheckNumbers({value});
  l.Range = value;
}
int TOLELight::Get_Layer() {
  return Light().Layer;
}
void TOLELight::Set_Layer(int value) {
  TMoxLight& l = Light();
  // The layer is checked against the global level's layers before it is stored.
  CheckLayer(*Level, value);
  l.Layer = value;
}
int TOLELight::Get_Flags() {
  return Light().Flags;
}
void TOLELight::Set_Flags(int value) {
  // Flags are stored as given, with no check.
  Light().Flags = value;
}

} // namespace mox
