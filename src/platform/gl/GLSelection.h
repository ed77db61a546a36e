#pragma once
// GL's selection mode as both renderers use it: the pick region around a client pixel and the
// hits read back from the selection buffer.

#include "platform/gl/GLTable.h"

#include <cstddef>
#include <vector>

namespace mox {

// One name of a hit record with the record's minimum depth (GL's unsigned encoding: 0 the near
// plane, 2^32 − 1 the far plane).
struct TGLHit {
  GLuint Name = 0;
  GLuint Depth = 0;
};

// Multiplies the current matrix by a pick region of size x size pixels centred on the client
// pixel (X, Y), in the current viewport (rows counted from its top).
void LoadPickRegion(int X, int Y, double size);
// The names of the first `hits` records of the buffer in buffer order, each with its record's
// minimum depth; none for a negative count (an overflow of the buffer). Records reaching past
// the buffer's end are cut there.
std::vector<TGLHit> ReadHits(const GLuint* buffer, size_t size, GLint hits);

} // namespace mox
