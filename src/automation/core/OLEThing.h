#pragma once
// The automation wrapper of a thing: its position, orientation, sector, template, layer and
// template values. Writes change the level without undo and without notification until Update.
// Values the level's files cannot hold are refused (ClientValues.h), and so is a value more than
// the thing's JKL line holds (MaxThingValues, MaxJklLineLength).

#include "automation/core/OLEItem.h"

#include <string>

namespace mox {

class TThing;

class TOLEThing : public TOLEIdItem<TThing> {
public:
  TOLEThing(TOLELevel& level, TThing* thing);
  TAutoKind Kind() const override { return TAutoKind::Thing; }

  // Notifies the thing's change (which also refreshes its box and model).
  void Update();
  void GetXYZ(double& x, double& y, double& z);
  void SetXYZ(double x, double y, double z);
  void GetOrient(double& pch, double& yaw, double& rol);
  void SetOrient(double pch, double yaw, double rol);
  // Value i's name and its text.
  void GetValue(int i, std::string& name, std::string& data);
  // Value i parsed anew from name, "=" and data (the types follow from the name).
  void SetValue(int i, const std::string& name, const std::string& data);
  std::string GetValueName(int i);
  std::string GetValueData(int i);
  // A new value parsed as SetValue does, appended; its index.
  int AddValue(const std::string& name, const std::string& data);
  void InsertValue(int i, const std::string& name, const std::string& data);
  void DeleteValue(int i);

  double Get_X();
  double Get_Y();
  double Get_Z();
  double Get_PCH();
  double Get_YAW();
  double Get_ROL();
  int Get_NValues();
  // The position of the thing's sector, −1 without one; writing −1 removes the sector.
  int Get_Sector();
  void Set_Sector(int value);
  std::string Get_Template();
  void Set_Template(const std::string& value);
  int Get_layer();
  void Set_layer(int value);

  // The thing, checked: still in the level with the same ID; else EObjectGone.
  TThing& Thing();

private:
  int sectorHint_ = 0;
};

} // namespace mox
