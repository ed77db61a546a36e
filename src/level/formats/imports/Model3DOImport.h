#pragma once
// What the 3DO import takes of a model: the rule it reads a model's meshes by and the sectors it
// makes of them, which the sector export asks too, so that it never writes a model the import
// would not give back.

#include <string>

namespace mox {

class T3DO;
class TJKLevel;

// A part of a mesh that the import cannot take into a sector: the vertex or the face (−1 for
// neither) and why.
struct T3DOMeshFault {
  int Vertex = -1;
  int Face = -1;
  std::string Message;
};

// The first part of mesh m in the order of its file's lines (its vertices, then its first
// `faces` faces) that the import cannot take: a number the level cannot hold, a face of fewer
// than three corners, a material the model lacks (−1 is none). False when there is none.
bool Find3DOMeshFault(const T3DO& model, int m, int faces, T3DOMeshFault& fault);

// The sectors the import makes of the model's first `meshes` meshes, appended to the level and
// renumbered with it: one per mesh, of its vertices, with a surface per face whose corners run
// the other way round, so that the model's outward faces look into the sector. The mesh
// vertices' num is used as scratch.
void Add3DOMeshSectors(TJKLevel& level, const T3DO& model, int meshes);

} // namespace mox
