#pragma once
// What the 3DO import takes of a model: the rule it reads a model's meshes by, which the sector
// export asks too, so that it never writes a model the import would not give back.

#include <string>

namespace mox {

class T3DO;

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

} // namespace mox
