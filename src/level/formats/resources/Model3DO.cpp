#include "level/formats/resources/Model3DO.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/TextFile.h"
#include "level/formats/level/LevelLineReader.h"
#include "level/resources/ResourceSearch.h"

#include <cmath>
#include <set>
#include <string_view>
#include <vector>

namespace mox {

T3DOFaces::T3DOFaces() : TPolygons(ListOwnership::Owns) {
  VXList = &vertices_;
}

T3DOFaces::~T3DOFaces() {
  // The faces refer to the vertices, so they go first.
  Clear();
}

T3DOFace* T3DOFaces::Add(std::unique_ptr<T3DOFace> f) {
  T3DOFace* p = f.get();
  TPolygons::Add(p);
  f.release();
  return p;
}

double T3DOMesh::FindRadius() const {
  double r = 0.0;
  for (const TVertex* v : *GetVXs())
    r = std::max(r, std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z));
  return r;
}

std::unique_ptr<T3DOMesh> T3DO::NewMesh() const {
  return std::make_unique<T3DOMesh>();
}

std::string T3DO::GetMat(int i) const {
  if (i < 0 || i >= Mats.Count()) return {};
  return Mats.Strings(i);
}

TBox T3DO::GetBBox() const {
  TBox b;
  b.x1 = b.y1 = b.z1 = 99999.0f;
  b.x2 = b.y2 = b.z2 = -99999.0f;
  for (const T3DOMesh* m : Meshes)
    for (const TVertex* v : *m->GetVXs()) {
      const float x = static_cast<float>(v->x);
      const float y = static_cast<float>(v->y);
      const float z = static_cast<float>(v->z);
      b.x1 = std::min(b.x1, x);
      b.x2 = std::max(b.x2, x);
      b.y1 = std::min(b.y1, y);
      b.y2 = std::max(b.y2, y);
      b.z1 = std::min(b.z1, z);
      b.z2 = std::max(b.z2, z);
    }
  if (b.x1 == 99999.0f) return TBox{};
  return b;
}

double T3DO::FindRadius() const {
  double r = 0.0;
  for (const T3DOMesh* m : Meshes)
    r = std::max(r, m->FindRadius());
  return r;
}

namespace {

// A node of the model's hierarchy, as read.
struct THNode {
  int mesh = -1;
  int parent = -1;
  double x = 0, y = 0, z = 0;
  double pch = 0, yaw = 0, rol = 0;
  double pivotx = 0, pivoty = 0, pivotz = 0;
};

// The number in a word as `val` reads it; an empty or unreadable word raises EConvertError
// naming the word and the `kind` of value expected.
template <class T>
T ToNumber(std::string_view w, bool (*val)(std::string_view, T&), const char* kind) {
  T n{};
  if (w.empty() || !val(w, n))
    throw EConvertError("'" + std::string(w) + "' is not a valid " + kind + " value");
  return n;
}

int32_t ToInt(std::string_view w) {
  return ToNumber<int32_t>(w, ValInt, "integer");
}

int32_t ToHex(std::string_view w) {
  return ToNumber<int32_t>(w, ValHex, "integer");
}

float ToSingle(std::string_view w) {
  return ToNumber<float>(w, ValSingle, "floating point");
}

// Whether the words after the line's first (its entry number) begin with `count` numbers that
// `val` reads.
template <class T>
bool HasNumbers(std::string_view line, int count, bool (*val)(std::string_view, T&)) {
  for (int k = 2; k < 2 + count; ++k) {
    T n{};
    const std::string w = GetWord(line, k);
    if (w.empty() || !val(w, n)) return false;
  }
  return true;
}

// The reading state of one file; every call of CreateFromFile has its own.
class T3DOReader {
public:
  T3DOReader(TTextFile& f, T3DO& model, int wanted, T3DOFileLines* lines)
      : r_(f), model_(model), wanted_(wanted), lines_(lines), strict_(lines != nullptr) {}

  void Read() {
    std::string section;
    while (r_.NextSection(section)) {
      if (section == "GEOMETRYDEF")
        ReadGeometry();
      else if (section == "MODELRESOURCE")
        ReadMaterials();
      else if (section == "HIERARCHYDEF")
        ReadHierarchy();
      // Every other section is skipped by the search for the next one.
    }
  }

  void ApplyHierarchy();

  // Whether the file ended where the model still owed lines of a count it gave.
  bool Cut() const { return cut_; }
  // Whether the file has no more lines.
  bool AtEnd() const { return r_.Eof(); }
  // The line last read.
  int LineNo() const { return r_.LineNo; }
  // The mesh being read, -1 outside the meshes.
  int MeshReading() const { return meshReading_; }

private:
  const std::string& Line() { return r_.ReadLine(); }
  // The stop flag, for the lines of a count (or what must follow it): the end of the file
  // there marks the file as cut short.
  bool Stopped() {
    if (!r_.SectionEnded) return false;
    if (r_.Line.empty()) cut_ = true;
    return true;
  }

  // Reads lines until one whose first word is `word`; false at the stop flag.
  bool SeekWord(const char* word) {
    while (true) {
      const std::string& l = Line();
      if (Stopped()) return false;
      if (GetWord(l, 1) == word) return true;
    }
  }

  int32_t ScanCount(const std::string& line, std::string_view format) {
    int32_t n = 0;
    if (!SScanF(line, format, n)) throw EConvertError("Bad count in line '" + line + "'");
    return n;
  }

  void ReadMaterials();
  void ReadGeometry();
  void ReadMesh();
  void ReadFace(T3DOMesh& mesh, const std::string& line,
                const std::vector<std::pair<float, float>>& tx);
  void ReadHierarchy();

  TJKLLineReader r_;
  T3DO& model_;
  int wanted_;
  T3DOFileLines* lines_;
  // Whether every line of a list must be what the list holds, and every corner's texture vertex
  // one of the mesh's (or -1, none): the import's reading, which takes nothing the file does
  // not say. The models of things are read as the game's lenient loader reads them.
  const bool strict_;
  std::vector<THNode> nodes_;
  bool cut_ = false;
  int meshReading_ = -1;
};

void T3DOReader::ReadMaterials() {
  const std::string& head = Line();
  if (Stopped()) return;
  const int32_t n = ToInt(GetWord(head, 2));
  for (int i = 0; i < n; ++i) {
    const std::string& l = Line();
    if (Stopped() || GetWord(l, 1) == "END") return;
    model_.Mats.Add(GetWord(l, 2));
  }
}

void T3DOReader::ReadGeometry() {
  Line();
  Line();
  if (Stopped()) return;
  const std::string& geosets = Line();
  if (Stopped()) return;
  const int32_t count = ScanCount(geosets, "GEOSETS %d");
  // In 64 bits: the count may be the least integer.
  const int64_t last = static_cast<int64_t>(count) - 1;
  const int wanted = static_cast<int>(std::min<int64_t>(wanted_, last));
  if (wanted < 0) return;
  const std::string want = std::to_string(wanted);
  while (true) {
    const std::string& l = Line();
    if (Stopped()) return;
    if (GetWord(l, 1) == "GEOSET" && GetWord(l, 2) == want) break;
  }
  const std::string& meshes = Line();
  if (Stopped()) return;
  const int32_t nmeshes = ScanCount(meshes, "MESHES %d");
  for (int i = 0; i < nmeshes; ++i) {
    if (!SeekWord("MESH")) return;
    ReadMesh();
    // Only an error leaves a mesh unfinished.
    meshReading_ = -1;
    if (Stopped()) return;
  }
}

void T3DOReader::ReadMesh() {
  T3DOMesh* mesh = model_.Meshes.Add(model_.NewMesh());
  meshReading_ = model_.Meshes.Count() - 1;
  T3DOFileLines::TMesh* lines = nullptr;
  if (lines_) lines = &lines_->Meshes.emplace_back();
  mesh->Name = GetWord(Line(), 2);
  if (Stopped() || !SeekWord("VERTICES")) return;
  const int32_t nvx = ScanCount(r_.Line, "VERTICES %d");
  TVertices& vxs = *mesh->GetVXs();
  for (int i = 0; i < nvx; ++i) {
    const std::string& l = Line();
    if (Stopped()) return;
    auto v = std::make_unique<TVertex>();
    std::string entry;
    SScanF(l, "%s %f %f %f", entry, v->x, v->y, v->z);
    if (strict_ && !HasNumbers<double>(l, 3, ValDouble))
      throw EConvertError("Bad vertex in line '" + l + "'");
    vxs.Add(v.release());
    if (lines) lines->Vertices.push_back(r_.LineNo);
  }

  std::vector<std::pair<float, float>> tx;
  const std::string& head = Line();
  if (Stopped()) return;
  const int32_t ntx = ScanCount(head, "TEXTURE VERTICES %d");
  for (int i = 0; i < ntx; ++i) {
    const std::string& l = Line();
    if (Stopped()) return;
    std::string entry;
    float u = 0.0f, v = 0.0f;
    SScanF(l, "%s %l %l", entry, u, v);
    if (strict_ && !HasNumbers<float>(l, 2, ValSingle))
      throw EConvertError("Bad texture vertex in line '" + l + "'");
    tx.emplace_back(u, v);
  }

  if (!SeekWord("FACES")) return;
  const int32_t nfaces = ToInt(GetWord(r_.Line, 2));
  for (int i = 0; i < nfaces; ++i) {
    const std::string& l = Line();
    if (Stopped()) return;
    if (lines) lines->Faces.push_back(r_.LineNo);
    ReadFace(*mesh, l, tx);
  }
}

void T3DOReader::ReadFace(T3DOMesh& mesh, const std::string& line,
                          const std::vector<std::pair<float, float>>& tx) {
  T3DOFace* face = mesh.faces.Add(std::make_unique<T3DOFace>());
  std::string word;
  std::string_view rest = GetToken(line, word); // the entry number
  const auto next = [&]() -> std::string_view {
    rest = GetToken(rest, word);
    return word;
  };
  face->Mat = ToInt(next());
  face->FaceType = ToHex(next());
  face->Geo = ToInt(next());
  face->Light = ToInt(next());
  face->Tex = ToInt(next());
  face->ExtraLight = ToSingle(next());
  const int32_t corners = ToInt(next());
  TVertices& vxs = *mesh.GetVXs();
  for (int c = 0; c < corners; ++c) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos)
      throw EConvertError("A face corner lacks its texture vertex in line '" + line + "'");
    const int32_t vi = ToInt(TrimBlanks(rest.substr(0, comma)));
    rest = GetToken(rest.substr(comma + 1), word);
    const int32_t ti = ToInt(word);
    const int at = face->AddVertex(vxs.GetItem(vi));
    const bool inList = ti >= 0 && static_cast<size_t>(ti) < tx.size();
    if (strict_ && !inList && ti != -1)
      throw EConvertError(SPrintF("A face corner names texture vertex %d of the mesh's %d texture "
                                  "vertices",
                                  ti, static_cast<int>(tx.size())));
    if (inList) {
      TTXVertex* t = face->TXVertices->GetItem(at);
      t->u = tx[static_cast<size_t>(ti)].first;
      t->v = tx[static_cast<size_t>(ti)].second;
    }
  }
}

void T3DOReader::ReadHierarchy() {
  const std::string& head = Line();
  if (Stopped()) return;
  const int32_t n = ScanCount(head, "HIERARCHY NODES %d");
  for (int i = 0; i < n; ++i) {
    const std::string& l = Line();
    if (Stopped()) return;
    THNode node;
    std::string num, flags, type, child, sibling, nchild;
    int32_t mesh = -1, parent = -1;
    SScanF(l, "%s %s %s %d %d %s %s %s %f %f %f %f %f %f %f %f %f", num, flags, type, mesh, parent,
           child, sibling, nchild, node.x, node.y, node.z, node.pch, node.yaw, node.rol,
           node.pivotx, node.pivoty, node.pivotz);
    node.mesh = mesh;
    node.parent = parent;
    nodes_.push_back(node);
  }
}

namespace {

// p -> m·p + t.
struct TPlacement {
  TMatrix m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  TVector t{};
};

// outer ∘ (the node's own rotation and offset): what moves a point in the node's frame.
TPlacement Then(const TPlacement& outer, const THNode& node) {
  TMatrix own;
  PYRMatrix(own, node.pch, node.yaw, node.rol);
  TPlacement r;
  r.m = outer.m;
  MatrixMul(r.m, own);
  r.t = {node.x, node.y, node.z};
  MatrixMulVector(outer.m, r.t);
  r.t.x += outer.t.x;
  r.t.y += outer.t.y;
  r.t.z += outer.t.z;
  return r;
}

} // namespace

void T3DOReader::ApplyHierarchy() {
  // Every node's placement (its own rotation and offset, then each ancestor's up to the root)
  // is built once from its parent's, so a long chain costs one step per node and every vertex
  // is moved once. A node whose chain runs into a parent cycle is placed by walking its own
  // chain, which is cut where it meets a node a second time.
  const int count = static_cast<int>(nodes_.size());
  std::set<std::string> warnings;
  enum : char { kUnknown, kPlaced, kOnPath, kCycle };
  std::vector<char> state(static_cast<size_t>(count), kUnknown);
  std::vector<TPlacement> placed(static_cast<size_t>(count));
  std::vector<int> missingParent(static_cast<size_t>(count), -1); // the bad parent up the chain
  const auto bad = [count](int p) { return p != -1 && (p < 0 || p >= count); };
  std::vector<int> path;
  for (int s = 0; s < count; ++s) {
    if (state[static_cast<size_t>(s)] != kUnknown) continue;
    path.clear();
    TPlacement base;
    int missing = -1;
    bool cycle = false;
    for (int n = s;;) {
      if (n == -1) break;
      if (bad(n)) {
        missing = n;
        break;
      }
      const size_t k = static_cast<size_t>(n);
      if (state[k] == kPlaced) {
        base = placed[k];
        missing = missingParent[k];
        break;
      }
      if (state[k] != kUnknown) {
        cycle = true;
        break;
      }
      state[k] = kOnPath;
      path.push_back(n);
      n = nodes_[k].parent;
    }
    for (size_t k = path.size(); k-- > 0;) {
      const size_t n = static_cast<size_t>(path[k]);
      if (cycle) {
        state[n] = kCycle;
        continue;
      }
      base = Then(base, nodes_[n]);
      placed[n] = base;
      missingParent[n] = missing;
      state[n] = kPlaced;
    }
  }

  for (int i = 0; i < count; ++i) {
    const THNode& node = nodes_[static_cast<size_t>(i)];
    if (node.mesh == -1) continue;
    if (node.mesh < 0 || node.mesh >= model_.Meshes.Count()) {
      warnings.insert("3DO hierarchy node " + std::to_string(i) + " names mesh " +
                      std::to_string(node.mesh) + ", which does not exist; the node is ignored");
      continue;
    }
    TPlacement place;
    if (state[static_cast<size_t>(i)] == kPlaced) {
      place = placed[static_cast<size_t>(i)];
      const int p = missingParent[static_cast<size_t>(i)];
      if (p != -1)
        warnings.insert("3DO hierarchy node " + std::to_string(i) + " has the parent " +
                        std::to_string(p) + ", which does not exist; it is ignored");
    } else {
      // The chain of ancestors, cut at a parent outside the node list or at a node met before,
      // applied from the top down.
      std::vector<int> chain{i};
      std::vector<bool> seen(static_cast<size_t>(count), false);
      seen[static_cast<size_t>(i)] = true;
      for (int p = node.parent; p != -1;) {
        if (bad(p)) {
          warnings.insert("3DO hierarchy node " + std::to_string(i) + " has the parent " +
                          std::to_string(p) + ", which does not exist; it is ignored");
          break;
        }
        if (seen[static_cast<size_t>(p)]) {
          warnings.insert("3DO hierarchy node " + std::to_string(i) +
                          " is part of a parent cycle; the cycle is cut");
          break;
        }
        seen[static_cast<size_t>(p)] = true;
        chain.push_back(p);
        p = nodes_[static_cast<size_t>(p)].parent;
      }
      for (size_t k = chain.size(); k-- > 0;)
        place = Then(place, nodes_[static_cast<size_t>(chain[k])]);
    }
    for (TVertex* v : *model_.Meshes.GetItem(node.mesh)->GetVXs()) {
      TVector p{v->x + node.pivotx, v->y + node.pivoty, v->z + node.pivotz};
      MatrixMulVector(place.m, p);
      v->x = p.x + place.t.x;
      v->y = p.y + place.t.y;
      v->z = p.z + place.t.z;
    }
  }
  for (const std::string& w : warnings)
    PanMessage(mkWarning, w);
}

} // namespace

namespace {

bool HasFace(const T3DO& model) {
  for (const T3DOMesh* m : model.Meshes)
    if (m->faces.Count() > 0) return true;
  return false;
}

} // namespace

std::unique_ptr<T3DO> T3DO::CreateFromFile(const std::string& name, int wanted,
                                           T3DOFileLines* lines) {
  const bool hasFolder = !ExtractFilePath(name).empty() || IsInContainer(name);
  TTextFile f(hasFolder ? OpenFileByName(name) : OpenGameFile(name));
  auto model = std::make_unique<T3DO>();
  if (lines) *lines = T3DOFileLines();
  T3DOReader reader(f, *model, wanted, lines);
  bool damaged = false;
  try {
    reader.Read();
  } catch (const std::exception& e) {
    // A line that cannot be read at the very end of the file is a file cut short.
    if (reader.AtEnd()) {
      damaged = true;
    } else if (lines) {
      lines->Error = e.what();
      lines->ErrorLine = reader.LineNo();
      lines->ErrorMesh = reader.MeshReading();
    } else {
      PanMessage(mkWarning, e.what());
    }
  }
  // A model without a face is damaged, but for the import, when an error it reports by its line
  // ended the reading first.
  const bool lineError = lines && !lines->Error.empty();
  if (damaged || reader.Cut() || (!HasFace(*model) && !lineError)) {
    // The half model goes with the file: no caller (nor the model cache) ever holds it.
    model.reset();
    try {
      f.FClose();
    } catch (const std::exception&) {
    }
    const std::string text = std::string(k3DODamaged) + ": " + name;
    PanMessage(mkWarning, text);
    throw E3DODamaged(text);
  }
  reader.ApplyHierarchy();
  try {
    f.FClose();
  } catch (const std::exception& e) {
    PanMessage(mkWarning, e.what());
  }
  return model;
}

} // namespace mox
