#pragma once
// 3DO models: meshes of faces with materials, read from the game's 3DO text files with the
// wanted geometry set and the node hierarchy already applied, so every vertex is in model space,
// and written back as 3DO text files (Model3DOWriter.cpp).

#include "level/base/Exceptions.h"
#include "level/base/OwnedList.h"
#include "level/base/StringList.h"
#include "level/geometry/Box.h"
#include "level/geometry/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mox {

struct TDiskName;

// A face of a mesh; its corners refer to the mesh's vertices.
class T3DOFace : public TPolygon {
public:
  int32_t Mat = 0;      // index into the model's Mats
  int32_t FaceType = 0; // face type flags
  int32_t Geo = 0;
  int32_t Light = 0;
  int32_t Tex = 0;
  float ExtraLight = 0.0f;
};

inline constexpr const char* k3DOFaceIndexError = "3DO Face Index is out of bounds: %d";
inline constexpr const char* k3DOMeshIndexError = "3DO Mesh Index is out of bounds: %d";
// The start of the message of a model file that ends inside one of its counts or holds no face.
inline constexpr const char* k3DODamaged = "Damaged 3DO file";

// A model file that cannot give a whole model: "Damaged 3DO file: " and the name.
class E3DODamaged : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// The faces of a mesh (owned) and, as the list's VXList, the mesh's vertices (owned too).
class T3DOFaces : public TPolygons {
public:
  T3DOFaces();
  ~T3DOFaces() override;

  T3DOFace* GetItem(int i) const {
    CheckIndex(i, k3DOFaceIndexError);
    return static_cast<T3DOFace*>(TPolygons::GetItem(i));
  }
  void SetItem(int i, T3DOFace* f) {
    CheckIndex(i, k3DOFaceIndexError);
    TPolygons::SetItem(i, f);
  }
  T3DOFace* operator[](int i) const { return GetItem(i); }
  // Appends the face, which the list then owns, and returns it.
  T3DOFace* Add(std::unique_ptr<T3DOFace> f);

private:
  TVertices vertices_{ListOwnership::Owns};
};

class T3DOMesh {
public:
  // The mesh's vertex list.
  TVertices* GetVXs() const { return faces.VXList; }
  // The largest distance of a vertex from the model origin; 0 without vertices.
  double FindRadius() const;

  std::string Name; // upper-cased
  T3DOFaces faces;
};

class T3DOMeshes : public TOwnedList<T3DOMesh> {
public:
  T3DOMeshes() : TOwnedList(k3DOMeshIndexError) {}
};

// Where the parts of a model stand in its file, for a caller that reports problems by line: for
// each mesh (in the order of the model's Meshes) the line of each vertex and of each face, and the
// error that ended the reading.
struct T3DOFileLines {
  struct TMesh {
    std::vector<int> Vertices;
    std::vector<int> Faces;
  };
  std::vector<TMesh> Meshes;
  std::string Error;  // the message of the error that ended the reading, empty for none
  int ErrorLine = 0;  // the line it came at
  int ErrorMesh = -1; // the mesh being read then, -1 when it came outside the meshes
};

class T3DO {
public:
  // An empty model.
  T3DO() = default;
  T3DO(const T3DO&) = delete;
  T3DO& operator=(const T3DO&) = delete;

  // Reads a 3DO text file: a name with a folder part (or a container path) is opened as it is,
  // a bare file name is searched as a game resource. A file that cannot be opened raises the
  // opener's exception. A file that ends inside one of its counts (fewer materials, meshes,
  // vertices, texture vertices, faces or nodes than it gives, or a last line cut short) or whose
  // geoset holds no face is damaged: the Warning "Damaged 3DO file: " + name, and E3DODamaged
  // with the same text, so no half model is ever kept. Any other error while reading, and every
  // damaged hierarchy link (which is then ignored), is reported as a Warning; the model keeps
  // what was read. Only geoset min(wanted, GEOSETS − 1) is read. Safe to call from several
  // threads at once. With `lines` (the import), the lines of the vertices and faces are noted
  // there, and the error that ended the reading is noted there too instead of being reported;
  // the reading is then strict: a vertex or texture vertex line without its numbers (a list
  // shorter than its count) and a face corner's texture vertex outside the mesh's list (but -1,
  // none) are errors that end it, and a model whose reading such an error ended before its first
  // face is given back for the import to report the error at its line.
  static std::unique_ptr<T3DO> CreateFromFile(const std::string& name, int wanted,
                                              T3DOFileLines* lines = nullptr);

  // Writes the model as a 3DO 2.1 text file (CR LF lines) through a temporary file renamed over
  // the target, so a failed write leaves the target as it was. Recomputes every face normal and
  // uses the vertices' and texture vertices' num and mark as scratch. Raises EInOutError when
  // the file cannot be written, EMoxError for a face corner that is not a vertex of its mesh.
  void SaveToFile(const std::string& path);
  // The same to the disk file that path names as it stands (a name typed in a dialog).
  void SaveToFile(const TDiskName& path);

  // A new empty mesh, not yet added.
  std::unique_ptr<T3DOMesh> NewMesh() const;
  // Mats[i], or empty for an index outside Mats.
  std::string GetMat(int i) const;
  // The box of every vertex of every mesh, searched from 99999 / −99999; six zeros when the
  // minimum x is still 99999 (no vertices).
  TBox GetBBox() const;
  // The largest FindRadius of the meshes; 0 without meshes.
  double FindRadius() const;

  int32_t RefCount = 0; // the holders of a cached model; 0 for a model read outside the cache
  TStringList Mats;     // material file names, upper-cased, in file order
  T3DOMeshes Meshes;
};

} // namespace mox
