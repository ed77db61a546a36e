// The D-Bus interface "MOX.Surface" of a surface wrapper.

#include "automation/BusInterface.h"
#include "automation/core/OLESurface.h"

namespace mox {

const TBusInterface& SurfaceInterface() {
  using F = TOLESurface;
  static const TBusInterface iface{
      "MOX.Surface",
      {
          BusMethod<F>("Release", "", "",
                       [](F& f, TBusCall& c) {
                         c.GiveBack(f);
                         f.Release();
                       }),
          BusMethod<F>("Update", "", "", [](F& f, TBusCall&) { f.Update(); }),
          BusMethod<F>("UpdateSector", "", "", [](F& f, TBusCall&) { f.UpdateSector(); }),
          BusMethod<F>("GetNormal", "", "ddd",
                       [](F& f, TBusCall& c) {
                         double x = 0, y = 0, z = 0;
                         f.GetNormal(x, y, z);
                         c.Returns(x, y, z);
                       }),
          BusMethod<F>("GetAdjoin", "", "ii",
                       [](F& f, TBusCall& c) {
                         int sc = -1, sf = -1;
                         f.GetAdjoin(sc, sf);
                         c.Returns(sc, sf);
                       }),
          BusMethod<F>("SetAdjoin", "ii", "",
                       [](F& f, TBusCall& c) { f.SetAdjoin(c.Int(0), c.Int(1)); }),
          BusMethod<F>("GetFlags", "", "iii",
                       [](F& f, TBusCall& c) {
                         int a = 0, s = 0, x = 0;
                         f.GetFlags(a, s, x);
                         c.Returns(a, s, x);
                       }),
          BusMethod<F>("SetFlags", "iii", "",
                       [](F& f, TBusCall& c) { f.SetFlags(c.Int(0), c.Int(1), c.Int(2)); }),
          BusMethod<F>("GetGeoLightTex", "", "iii",
                       [](F& f, TBusCall& c) {
                         int g = 0, l = 0, t = 0;
                         f.GetGeoLightTex(g, l, t);
                         c.Returns(g, l, t);
                       }),
          BusMethod<F>("SetGeoLightTex", "iii", "",
                       [](F& f, TBusCall& c) { f.SetGeoLightTex(c.Int(0), c.Int(1), c.Int(2)); }),
          BusMethod<F>("InsertVertex", "ii", "",
                       [](F& f, TBusCall& c) { f.InsertVertex(c.Int(0), c.Int(1)); }),
          BusMethod<F>("DeleteVertex", "i", "",
                       [](F& f, TBusCall& c) { f.DeleteVertex(c.Int(0)); }),
          BusMethod<F>("GetVertex", "i", "i",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertex(c.Int(0))); }),
          BusMethod<F>("SetVertex", "ii", "",
                       [](F& f, TBusCall& c) { f.SetVertex(c.Int(0), c.Int(1)); }),
          BusMethod<F>("GetVertexUV", "i", "dd",
                       [](F& f, TBusCall& c) {
                         double u = 0, v = 0;
                         f.GetVertexUV(c.Int(0), u, v);
                         c.Returns(u, v);
                       }),
          BusMethod<F>(
              "SetVertexUV", "idd", "",
              [](F& f, TBusCall& c) { f.SetVertexUV(c.Int(0), c.Double(1), c.Double(2)); }),
          BusMethod<F>("GetVertexLight", "i", "d",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertexLight(c.Int(0))); }),
          BusMethod<F>("SetVertexLight", "id", "",
                       [](F& f, TBusCall& c) { f.SetVertexLight(c.Int(0), c.Double(1)); }),
          BusMethod<F>("GetVertexRGB", "i", "ddd",
                       [](F& f, TBusCall& c) {
                         double r = 0, g = 0, b = 0;
                         f.GetVertexRGB(c.Int(0), r, g, b);
                         c.Returns(r, g, b);
                       }),
          BusMethod<F>("SetVertexRGB", "iddd", "",
                       [](F& f, TBusCall& c) {
                         f.SetVertexRGB(c.Int(0), c.Double(1), c.Double(2), c.Double(3));
                       }),
          BusMethod<F>("GetAdjoinSC", "", "i",
                       [](F& f, TBusCall& c) { c.Return(f.GetAdjoinSC()); }),
          BusMethod<F>("GetAdjoinSF", "", "i",
                       [](F& f, TBusCall& c) { c.Return(f.GetAdjoinSF()); }),
          BusMethod<F>("GetVertexU", "i", "d",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertexU(c.Int(0))); }),
          BusMethod<F>("GetVertexV", "i", "d",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertexV(c.Int(0))); }),
          BusMethod<F>("GetVertexR", "i", "d",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertexR(c.Int(0))); }),
          BusMethod<F>("GetVertexG", "i", "d",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertexG(c.Int(0))); }),
          BusMethod<F>("GetVertexB", "i", "d",
                       [](F& f, TBusCall& c) { c.Return(f.GetVertexB(c.Int(0))); }),
          BusReadWrite<F>(
              "AdjoinFlags", "i", [](F& f, TBusCall& c) { c.Return(f.Get_AdjoinFlags()); },
              [](F& f, TBusCall& c) { f.Set_AdjoinFlags(c.Int(0)); }),
          BusReadWrite<F>(
              "SurfFlags", "i", [](F& f, TBusCall& c) { c.Return(f.Get_SurfFlags()); },
              [](F& f, TBusCall& c) { f.Set_SurfFlags(c.Int(0)); }),
          BusReadWrite<F>(
              "FaceFlags", "i", [](F& f, TBusCall& c) { c.Return(f.Get_FaceFlags()); },
              [](F& f, TBusCall& c) { f.Set_FaceFlags(c.Int(0)); }),
          BusReadOnly<F>("Geo", "i", [](F& f, TBusCall& c) { c.Return(f.Get_Geo()); }),
          BusReadOnly<F>("Light", "i", [](F& f, TBusCall& c) { c.Return(f.Get_Light()); }),
          BusReadOnly<F>("Tex", "i", [](F& f, TBusCall& c) { c.Return(f.Get_Tex()); }),
          BusReadWrite<F>(
              "Material", "s", [](F& f, TBusCall& c) { c.Return(f.Get_Material()); },
              [](F& f, TBusCall& c) { f.Set_Material(c.Str(0)); }),
          BusReadWrite<F>(
              "ExtraLight", "d", [](F& f, TBusCall& c) { c.Return(f.Get_ExtraLight()); },
              [](F& f, TBusCall& c) { f.Set_ExtraLight(c.Double(0)); }),
          BusReadWrite<F>(
              "TXScale", "d", [](F& f, TBusCall& c) { c.Return(f.Get_TXScale()); },
              [](F& f, TBusCall& c) { f.Set_TXScale(c.Double(0)); }),
          BusReadWrite<F>(
              "UScale", "d", [](F& f, TBusCall& c) { c.Return(f.Get_UScale()); },
              [](F& f, TBusCall& c) { f.Set_UScale(c.Double(0)); }),
          BusReadWrite<F>(
              "VScale", "d", [](F& f, TBusCall& c) { c.Return(f.Get_VScale()); },
              [](F& f, TBusCall& c) { f.Set_VScale(c.Double(0)); }),
          BusReadOnly<F>("NormalX", "d", [](F& f, TBusCall& c) { c.Return(f.Get_NormalX()); }),
          BusReadOnly<F>("NormalY", "d", [](F& f, TBusCall& c) { c.Return(f.Get_NormalY()); }),
          BusReadOnly<F>("NormalZ", "d", [](F& f, TBusCall& c) { c.Return(f.Get_NormalZ()); }),
          BusReadOnly<F>("Nvertices", "i", [](F& f, TBusCall& c) { c.Return(f.Get_Nvertices()); }),
      }};
  return iface;
}

} // namespace mox
