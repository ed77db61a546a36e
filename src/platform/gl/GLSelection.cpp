/*
 * Helpers around GL selection: setting the pick region and unpacking the records of the selection
 * buffer.
 */
#include "platform/gl/GLSelection.h"

namespace mox {

void LoadPickRegion(int X, int Y, double size) {
  GLint viewport[4] = {0, 0, 0, 0};
  GL.glGetIntegerv(GL_VIEWPORT, viewport);
  // GL counts window rows from the bottom: with a viewport 480 high, client row 10 becomes 470.
  GL.gluPickMatrix(X, viewport[3] - Y, size, size, viewport);
}

std::vector<TGLHit> ReadHits(const GLuint* buffer, size_t size, GLint hits) {
  // Records of (name count, minimum depth, maximum depth, names).
  std::vector<TGLHit> out;
  size_t p = 0;
  for (GLint h = 0; h < hits && p + 3 <= size; ++h) {
    const GLuint count = buffer[p];
    const GLuint depth = buffer[p + 1];
    // Skips the three-word header; the maximum depth is not used.
    p += 3;
    for (GLuint k = 0; k < count && p < size; ++k, ++p)
      out.push_back(TGLHit{buffer[p], depth});
  }
  return out;
}

} // namespace mox
