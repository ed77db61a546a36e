#pragma once
// The automation wrapper of a surface: its values, its adjoin and its corners with their texture
// vertices. Writes change the level without undo and without notification until Update and
// UpdateSector. Values and corners the level's files cannot hold are refused (ClientValues.h).

#include "automation/core/OLEItem.h"
#include "level/model/Surface.h"

#include <optional>
#include <string>

namespace mox {

class TJKSector;
class TTXVertex;

class TOLESurface : public TOLEItem {
public:
  TOLESurface(TOLELevel& level, TJKSurface* surface);
  TAutoKind Kind() const override { return TAutoKind::Surface; }

  // Recomputes the normal and plane, keeping the texture mapping the coordinates imply
  // (RecalcAll); after a change of the scales or of the texture-mirror flag through this wrapper
  // the coordinates follow it (FollowTextureValues).
  void Update();
  // Notifies the change of the surface's sector.
  void UpdateSector();
  void GetNormal(double& x, double& y, double& z);
  // The adjoined surface's sector position and its own position there; −1 both without adjoin.
  void GetAdjoin(int& sc, int& sf);
  // Either negative: no adjoin; else surface sf of sector sc. Only this side changes.
  void SetAdjoin(int sc, int sf);
  void GetFlags(int& adjoinFlags, int& surfFlags, int& faceFlags);
  void SetFlags(int adjoinFlags, int surfFlags, int faceFlags);
  void GetGeoLightTex(int& geo, int& light, int& tex);
  void SetGeoLightTex(int geo, int light, int tex);
  // A corner inserted at i referring to the sector's vertex v, with a new texture vertex; refused
  // beyond the 24 corners the game takes, and where a normal of the sector would not be finite.
  void InsertVertex(int i, int v);
  // Corner i and its texture vertex are removed.
  void DeleteVertex(int i);
  // The position in the sector of corner i's vertex.
  int GetVertex(int i);
  // Corner i refers to the sector's vertex v; refused where a normal would not be finite.
  void SetVertex(int i, int v);
  void GetVertexUV(int i, double& u, double& v);
  void SetVertexUV(int i, double u, double v);
  double GetVertexLight(int i);
  void SetVertexLight(int i, double intensity);
  void GetVertexRGB(int i, double& r, double& g, double& b);
  void SetVertexRGB(int i, double r, double g, double b);
  int GetAdjoinSC();
  int GetAdjoinSF();
  double GetVertexU(int i);
  double GetVertexV(int i);
  double GetVertexR(int i);
  double GetVertexG(int i);
  double GetVertexB(int i);

  int Get_AdjoinFlags();
  void Set_AdjoinFlags(int value);
  int Get_SurfFlags();
  void Set_SurfFlags(int value);
  int Get_FaceFlags();
  void Set_FaceFlags(int value);
  int Get_Geo();
  int Get_Light();
  int Get_Tex();
  std::string Get_Material();
  void Set_Material(const std::string& value);
  double Get_ExtraLight();
  void Set_ExtraLight(double value);
  // Reads the U scale; writing sets the U and the V scale.
  double Get_TXScale();
  void Set_TXScale(double value);
  double Get_UScale();
  void Set_UScale(double value);
  double Get_VScale();
  void Set_VScale(double value);
  double Get_NormalX();
  double Get_NormalY();
  double Get_NormalZ();
  int Get_Nvertices();

  // The surface of the wrapper's serial, in whichever sector of the level holds it now; else
  // EObjectGone.
  TJKSurface& Surface();
  static TItemKey KeyOf(const TJKSurface& surface) { return surface.Serial; }

private:
  TTXVertex& Corner(int i);
  // Notes the scales and the mirror flag the coordinates were made with, before the first change
  // of one of them since the last Update.
  void NoteTextureValues(const TJKSurface& s);

  struct TTextureValues {
    float UScale;
    float VScale;
    bool Mirrored;
  };
  std::optional<TTextureValues> textureBefore_;

  TItemSerial serial_;
  // Where the surface was last found: its sector's position and its own.
  int sectorHint_;
  int hint_;
};

} // namespace mox
