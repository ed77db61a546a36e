#pragma once
// The OpenGL 1.1 and GLU entry points the renderers call, loaded at run time from the system's
// libGL and libGLU into one table: nothing else in the program links to OpenGL for drawing. The
// libraries are found through a resolver that tests replace, so that the table can be filled
// with recording stubs. The window-system side (contexts, making one current, extension entry
// points) is the GL surface's (GLSurface.h).

#include <GL/gl.h>

#include <functional>

namespace mox {

// The functions of libGL, in the order they are resolved: X(result, name, parameters).
#define MOX_GL_FUNCTIONS(X)                                                                        \
  X(void, glBegin, (GLenum mode))                                                                  \
  X(void, glBindTexture, (GLenum target, GLuint texture))                                          \
  X(void, glCallList, (GLuint list))                                                               \
  X(void, glClear, (GLbitfield mask))                                                              \
  X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha))             \
  X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue))                                   \
  X(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue))                                  \
  X(void, glCullFace, (GLenum mode))                                                               \
  X(void, glDeleteLists, (GLuint list, GLsizei range))                                             \
  X(void, glDeleteTextures, (GLsizei n, const GLuint* textures))                                   \
  X(void, glDepthRange, (GLclampd nearVal, GLclampd farVal))                                       \
  X(void, glDisable, (GLenum cap))                                                                 \
  X(void, glEnable, (GLenum cap))                                                                  \
  X(void, glEnd, ())                                                                               \
  X(void, glEndList, ())                                                                           \
  X(void, glFlush, ())                                                                             \
  X(void, glFrontFace, (GLenum mode))                                                              \
  X(GLuint, glGenLists, (GLsizei range))                                                           \
  X(void, glGenTextures, (GLsizei n, GLuint * textures))                                           \
  X(void, glGetDoublev, (GLenum pname, GLdouble * params))                                         \
  X(GLenum, glGetError, ())                                                                        \
  X(void, glGetIntegerv, (GLenum pname, GLint * params))                                           \
  X(void, glHint, (GLenum target, GLenum mode))                                                    \
  X(void, glInitNames, ())                                                                         \
  X(void, glLoadIdentity, ())                                                                      \
  X(void, glLoadName, (GLuint name))                                                               \
  X(void, glMatrixMode, (GLenum mode))                                                             \
  X(void, glNewList, (GLuint list, GLenum mode))                                                   \
  X(void, glOrtho,                                                                                 \
    (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal,               \
     GLdouble farVal))                                                                             \
  X(void, glPixelStorei, (GLenum pname, GLint param))                                              \
  X(void, glPointSize, (GLfloat size))                                                             \
  X(void, glPolygonMode, (GLenum face, GLenum mode))                                               \
  X(void, glPushName, (GLuint name))                                                               \
  X(GLint, glRenderMode, (GLenum mode))                                                            \
  X(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z))                         \
  X(void, glScaled, (GLdouble x, GLdouble y, GLdouble z))                                          \
  X(void, glSelectBuffer, (GLsizei size, GLuint * buffer))                                         \
  X(void, glShadeModel, (GLenum mode))                                                             \
  X(void, glTexCoord2f, (GLfloat s, GLfloat t))                                                    \
  X(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param))                                 \
  X(void, glTexGeniv, (GLenum coord, GLenum pname, const GLint* params))                           \
  X(void, glTexImage2D,                                                                            \
    (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,              \
     GLint border, GLenum format, GLenum type, const GLvoid* pixels))                              \
  X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param))                           \
  X(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z))                                      \
  X(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z))                                        \
  X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z))                                           \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// The functions of libGLU, in the order they are resolved.
#define MOX_GLU_FUNCTIONS(X)                                                                       \
  X(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar))         \
  X(void, gluPickMatrix, (GLdouble x, GLdouble y, GLdouble delX, GLdouble delY, GLint * viewport)) \
  X(void, gluLookAt,                                                                               \
    (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,              \
     GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ))                                  \
  X(GLint, gluProject,                                                                             \
    (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj,     \
     const GLint* view, GLdouble* winX, GLdouble* winY, GLdouble* winZ))                           \
  X(GLint, gluUnProject,                                                                           \
    (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj,     \
     const GLint* view, GLdouble* objX, GLdouble* objY, GLdouble* objZ))

// One pointer per function, named after it; all empty until LoadOpenGL succeeds.
struct TGLTable {
#define MOX_GL_MEMBER(R, name, params) R(*name) params = nullptr;
  MOX_GL_FUNCTIONS(MOX_GL_MEMBER)
  MOX_GLU_FUNCTIONS(MOX_GL_MEMBER)
#undef MOX_GL_MEMBER
};

// The loaded entry points.
extern TGLTable GL;

// The library files.
inline constexpr const char* kGLLibrary = "libGL.so.1";
inline constexpr const char* kGLULibrary = "libGLU.so.1";

// How the libraries and their functions are found: by default dlopen, dlsym and dlclose.
struct TGLResolver {
  // A handle of the library file, or none when it cannot be loaded.
  std::function<void*(const char* file)> Open;
  // The function's address in the library, or none.
  std::function<void*(void* library, const char* name)> Symbol;
  std::function<void(void* library)> Close;
};

// Loads both libraries and every function of the table, once: true when they are loaded
// (already, or by this call). Only the first missing piece is reported, as a Warning:
// "Couldn't load libGL.so.1", "Couldn't find function <name> in libGL.so.1", and the same for
// libGLU.so.1; then the libraries this call loaded are freed, the table is emptied and the next
// call tries again.
bool LoadOpenGL();

// Test support: the resolver of the next loads (none: the system's), and the table and the
// libraries forgotten (the libraries closed) so that the next LoadOpenGL loads again.
void SetGLResolver(TGLResolver resolver);
void UnloadOpenGL();

} // namespace mox
