// T3DO::SaveToFile: writes a model as a 3DO 2.1 text file with one geoset, its materials, per
// mesh the vertices, the pooled texture vertices, vertex normals averaged from the face normals,
// the faces and face normals, and a hierarchy that puts several meshes under a "$$dummy" root.

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/files/TextWriter.h"
#include "level/formats/level/JklPooling.h"
#include "level/formats/resources/Model3DO.h"
#include "level/resources/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace mox {

namespace {

constexpr std::string_view kNodeComment =
    "# num: flags: type: mesh: parent: child:  sibling:  numChildren: x: y: z: pitch: yaw: roll: "
    "pivotx: pivoty: pivotz: hnodename:";

// Texture vertices of a mesh are the same when u and v each differ by at most 1e-4.
int Compare3DOTXVertex(const TPoolTXKey& a, const TPoolTXKey& b) {
  if (int c = ComparePoolAxis(a.u, b.u, 1e-4)) return c;
  return ComparePoolAxis(a.v, b.v, 1e-4);
}

class T3DOWriter {
public:
  T3DOWriter(T3DO& model, TTextWriter& out) : model_(model), out_(out) {}

  void Write(const std::string& path) {
    Fmt("# MODEL %s created by MOX %s", path, ProgramVersion);
    Line("");
    Line("SECTION: HEADER");
    Line("");
    Line("3DO 2.1");
    Line("");
    Line("SECTION: MODELRESOURCE");
    Line("");
    Fmt("MATERIALS %d", model_.Mats.Count());
    for (int i = 0; i < model_.Mats.Count(); ++i)
      Fmt("%d: %s", i, model_.Mats.Strings(i));
    Line("");
    Line("SECTION: GEOMETRYDEF");
    Line("");
    Fmt("RADIUS %.6f", model_.FindRadius());
    Line("");
    Line("INSERT OFFSET 0 0 0");
    Line("");
    Line("GEOSETS 1");
    Line("");
    Line("GEOSET 0");
    Line("");
    Fmt("MESHES %d", model_.Meshes.Count());
    for (int m = 0; m < model_.Meshes.Count(); ++m)
      WriteMesh(m, *model_.Meshes[m]);
    Line("");
    Line("SECTION: HIERARCHYDEF");
    Line("");
    WriteHierarchy();
  }

private:
  void Line(std::string_view s) { out_.WriteLine(s); }
  template <class... A> void Fmt(std::string_view format, const A&... args) {
    out_.WriteLine(SPrintF(format, args...));
  }

  void WriteMesh(int m, T3DOMesh& mesh) {
    TVertices& vxs = *mesh.GetVXs();
    Line("");
    Fmt("MESH %d", m);
    Line("NAME " + mesh.Name);
    Fmt("RADIUS %.6f", mesh.FindRadius());
    Line("GEOMETRYMODE\t4");
    Line("LIGHTINGMODE\t3");
    Line("TEXTUREMODE\t1");
    Line("");

    Fmt("VERTICES %d", vxs.Count());
    Line("");
    for (int i = 0; i < vxs.Count(); ++i) {
      const TVertex* v = vxs.GetItem(i);
      Fmt("%d: %.6f %.6f %.6f 0", i, v->x, v->y, v->z);
    }
    Line("");

    // Every corner's texture vertex gets the index of its pair in the pool.
    std::vector<TTXVertex*> pool;
    TPoolOrder<TTXVertex> order;
    for (int f = 0; f < mesh.faces.Count(); ++f) {
      TTXVertices& txs = *mesh.faces[f]->TXVertices;
      for (int c = 0; c < txs.Count(); ++c)
        PoolItem(txs.GetItem(c), pool, order, Compare3DOTXVertex);
    }
    Fmt("TEXTURE VERTICES %d", static_cast<int>(pool.size()));
    Line("");
    for (size_t i = 0; i < pool.size(); ++i)
      Fmt("%d: %.2f %.2f", static_cast<int>(i), pool[i]->u, pool[i]->v);
    Line("");

    // A vertex's normal is the mean of the normals of the faces that use it, not re-normalised;
    // its num becomes its index and its mark the number of those faces.
    for (int i = 0; i < vxs.Count(); ++i) {
      vxs.GetItem(i)->num = i;
      vxs.GetItem(i)->mark = 0;
    }
    std::vector<TVector> sums(static_cast<size_t>(vxs.Count()), TVector{0, 0, 0});
    for (int f = 0; f < mesh.faces.Count(); ++f) {
      T3DOFace& face = *mesh.faces[f];
      face.ReCalc();
      for (int c = 0; c < face.VertexCount(); ++c) {
        TVertex* v = CornerVertex(mesh, face, c);
        TVector& sum = sums[static_cast<size_t>(v->num)];
        sum.x += face.normal.x;
        sum.y += face.normal.y;
        sum.z += face.normal.z;
        ++v->mark;
      }
    }
    Line("VERTEX NORMALS");
    Line("");
    for (int i = 0; i < vxs.Count(); ++i) {
      const int n = vxs.GetItem(i)->mark;
      const TVector& s = sums[static_cast<size_t>(i)];
      if (n == 0)
        Fmt("%d: %.6f %.6f %.6f", i, 0.0, 0.0, 0.0);
      else
        Fmt("%d: %.6f %.6f %.6f", i, s.x / n, s.y / n, s.z / n);
    }
    Line("");

    Fmt("FACES %d", mesh.faces.Count());
    Line("");
    for (int f = 0; f < mesh.faces.Count(); ++f) {
      const T3DOFace& face = *mesh.faces[f];
      std::string line =
          SPrintF("%d: %d 0x%x %d %d %d %.4f %d", f, face.Mat, face.FaceType, face.Geo, face.Light,
                  face.Tex, face.ExtraLight, face.VertexCount());
      for (int c = 0; c < face.VertexCount(); ++c)
        line +=
            SPrintF(" %d, %d", face.Vertices->GetItem(c)->num, face.TXVertices->GetItem(c)->num);
      Line(line);
    }
    Line("");

    Line("FACE NORMALS");
    Line("");
    for (int f = 0; f < mesh.faces.Count(); ++f) {
      const TVector& n = mesh.faces[f]->normal;
      Fmt("%d: %.6f %.6f %.6f", f, n.x, n.y, n.z);
    }
  }

  // The corner's vertex, which must be one of the mesh's own: a corner outside the mesh would be
  // written with an index that names another vertex.
  static TVertex* CornerVertex(const T3DOMesh& mesh, const T3DOFace& face, int c) {
    TVertex* v = face.Vertices->GetItem(c);
    const TVertices& vxs = *mesh.GetVXs();
    if (v->num < 0 || v->num >= vxs.Count() || vxs.GetItem(v->num) != v)
      throw EMoxError("3DO mesh " + mesh.Name + ": a face corner is not a vertex of the mesh");
    return v;
  }

  void WriteHierarchy() {
    const int n = model_.Meshes.Count();
    if (n == 1) {
      Line("HIERARCHY NODES 1");
      Line(kNodeComment);
      Fmt("0:     0x0    0x1   0     -1      -1      -1        0            0  0  0  0.0    0.0  "
          "0.0   0.0     0.0    0.0     %s",
          model_.Meshes[0]->Name);
      return;
    }
    Fmt("HIERARCHY NODES %d", n + 1);
    Line(kNodeComment);
    // The root's first child is node 1; a model without meshes has no child to name.
    Fmt("0:     0x0    0x1   -1     -1       %d      -1        %d            0  0  0  0.0    0.0  "
        "0.0   0.0     0.0    0.0    $$dummy",
        n > 0 ? 1 : -1, n);
    for (int k = 0; k < n; ++k)
      Fmt("%d:     0x0    0x1    %d     -1      -1      %d        0            0  0  0  0.0    "
          "0.0  0.0   0.0     0.0    0.0     %s",
          k + 1, k, k + 1 < n ? k + 2 : -1, model_.Meshes[k]->Name);
  }

  T3DO& model_;
  TTextWriter& out_;
};

} // namespace

void T3DO::SaveToFile(const std::string& path) {
  TTextWriter out(path);
  T3DOWriter(*this, out).Write(path);
  out.Commit();
}

void T3DO::SaveToFile(const TDiskName& path) {
  TTextWriter out(path);
  T3DOWriter(*this, out).Write(path.Path);
  out.Commit();
}

} // namespace mox
