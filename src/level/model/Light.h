#pragma once
// An editor light, used by the lighting calculation and kept in the project file.

#include "level/base/OwnedList.h"

namespace mox {

class TMoxLight {
public:
  // Copies Intensity, Range, R, G, B, RGBIntensity and Layer; not ID, position, Flags or
  // RGBRange.
  void Assign(const TMoxLight& src);

  int ID = 0;
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  int sectorNum = 0; // scratch of the lighting calculation: the sector found to hold the light
  double Intensity = 10.0;
  double Range = 2.0;
  int Layer = 0;
  int Flags = 0; // bit 0: casts no shadows
  float R = 1.0f;
  float G = 1.0f;
  float B = 1.0f;
  float RGBIntensity = 10.0f;
  double RGBRange = 0.0; // kept only by the project file
};

inline constexpr const char* kLightIndexError = "Light Index is out of bounds: %d";

// The lights of a level; the list owns them. A light's position is its index here.
class TMoxLights : public TOwnedList<TMoxLight> {
public:
  TMoxLights() : TOwnedList(kLightIndexError) {}
};

} // namespace mox
