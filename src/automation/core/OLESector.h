#pragma once
// The automation wrapper of a sector: its values, its vertices and its surfaces. Writes change
// the level without undo and without notification until Update. Values the level's files cannot
// hold are refused (ClientValues.h).

#include "automation/core/OLEItem.h"

#include <string>

namespace mox {

class TJKSector;
class TOLESurface;

class TOLESector : public TOLEIdItem<TJKSector> {
public:
  TOLESector(TOLELevel& level, TJKSector* sector);
  TAutoKind Kind() const override { return TAutoKind::Sector; }

  // A new surface without corners, appended with the surface count as its number; its index.
  int AddSurface();
  // A new surface inserted at i, the sector renumbered; i.
  int InsertSurface(int i);
  // The editor's surface delete: the sector recorded into the open undo record, every reference
  // to the surface cleared, the surface freed, the sector renumbered and notified; its wrappers
  // are dropped.
  void DeleteSurface(int i);
  // The level object's wrapper of surface i of this sector.
  TOLESurface* GetSurface(int i);
  // A new vertex appended, never merged with one at the same place; its index. A vertex (new or
  // moved) that would leave a surface normal, the sector's centre or its radius not finite is
  // refused.
  int AddVertex(double x, double y, double z);
  // The first vertex equal within 1e-4 on every axis, or −1.
  int FindVertex(double x, double y, double z);
  // Every surface using the vertex loses that corner; the vertex is removed and freed; the
  // sector is renumbered.
  void DeleteVertex(int i);
  void GetVertex(int i, double& x, double& y, double& z);
  void SetVertex(int i, double x, double y, double z);
  // Renumbers the sector and notifies its change.
  void Update();
  void GetTint(double& r, double& g, double& b);
  void SetTint(double r, double g, double b);

  int Get_NVertices();
  int Get_NSurfaces();
  double Get_Tinx_R();
  double Get_Tinx_G();
  double Get_Tinx_B();
  int Get_Flags();
  void Set_Flags(int value);
  double Get_Ambient();
  void Set_Ambient(double value);
  double Get_ExtraLight();
  void Set_ExtraLight(double value);
  std::string Get_ColorMap();
  void Set_ColorMap(const std::string& value);
  std::string Get_Sound();
  void Set_Sound(const std::string& value);
  double Get_Volume();
  void Set_Volume(double value);
  int Get_Layer();
  void Set_Layer(int value);

  // The sector, checked: still in the level with the same ID; else EObjectGone.
  TJKSector& Sector();
  // Its position in the level's list (after Sector()).
  int Position() const { return Hint(); }
};

} // namespace mox
