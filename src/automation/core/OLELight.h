#pragma once
// The automation wrapper of an editor light. Writes change the level without notification until
// Update.

#include "automation/core/OLEItem.h"

namespace mox {

class TMoxLight;

class TOLELight : public TOLEIdItem<TMoxLight> {
public:
  TOLELight(TOLELevel& level, TMoxLight* light);
  TAutoKind Kind() const override { return TAutoKind::Light; }

  // Lights are not shown by the 3D preview: the level is marked changed.
  void Update();
  void GetXYZ(double& x, double& y, double& z);
  void SetXYZ(double x, double y, double z);
  void GetRGB(double& r, double& g, double& b);
  void SetRGB(double r, double g, double b);
  void GetIntensity(double& intensity, double& rgbIntensity);
  void SetIntensity(double intensity, double rgbIntensity);

  double Get_R();
  double Get_G();
  double Get_B();
  double Get_X();
  double Get_Y();
  double Get_Z();
  double Get_Intensity();
  double Get_RGBIntensity();
  double Get_Range();
  void Set_Range(double value);
  int Get_Layer();
  void Set_Layer(int value);
  int Get_Flags();
  void Set_Flags(int value);

  // The light, checked: still in the level with the same ID; else EObjectGone.
  TMoxLight& Light();
};

} // namespace mox
