#pragma once
// A fake OpenGL for headless tests: a resolver whose libraries hand out recording stubs for every
// function of the GL table, so that LoadOpenGL fills the table with them, and a GL surface that
// records its calls too. Every call is a line of the log: the function's name and its arguments
// ("glBegin 4", "glVertex3d 1 2 3"; pointers as "*"). A few stubs also act: display-list and
// texture names count up, the selection buffer given to GL is kept so that a test can fill it,
// glRenderMode answers the hit count the test set, the viewport and matrices read back are set
// values, and gluProject/gluUnProject give back their input point.

#include "platform/gl/GLSurface.h"
#include "platform/gl/GLTable.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace mox::test {

struct TFakeGLState {
  std::vector<std::string> log;
  // Library files that cannot be loaded, and functions that cannot be found.
  std::set<std::string> missingLibraries;
  std::set<std::string> missingFunctions;
  std::vector<std::string> opened, closed;
  GLuint nextList = 0;
  GLuint nextTexture = 0;
  GLuint* selectBuffer = nullptr;
  GLsizei selectSize = 0;
  GLint hits = 0; // answered by glRenderMode(GL_RENDER)
  GLenum error = GL_NO_ERROR;
  GLenum texImageError = GL_NO_ERROR; // the error glTexImage2D leaves
  std::array<GLint, 4> viewport{0, 0, 640, 480};
  // The bytes of the last texture image and colour table given to GL.
  std::vector<uint8_t> texImage, colorTable;
};

inline TFakeGLState& FakeGL() {
  static TFakeGLState state;
  return state;
}

// The log's line of a call with these arguments.
template <class T> void PutArg(std::ostringstream& s, T v) {
  if constexpr (std::is_pointer_v<T>)
    s << " *";
  else if constexpr (std::is_floating_point_v<T>)
    s << ' ' << static_cast<double>(v);
  else
    s << ' ' << static_cast<long long>(v);
}
template <class... A> std::string Call(const char* name, A... a) {
  std::ostringstream s;
  s << name;
  (PutArg(s, a), ...);
  return s.str();
}

template <const char* Name, class F> struct TGLStub;
template <const char* Name, class R, class... A> struct TGLStub<Name, R (*)(A...)> {
  static R Fn(A... a) {
    FakeGL().log.push_back(Call(Name, a...));
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

#define MOX_FAKE_GL_NAME(R, name, params) inline constexpr char kFakeName_##name[] = #name;
MOX_GL_FUNCTIONS(MOX_FAKE_GL_NAME)
MOX_GLU_FUNCTIONS(MOX_FAKE_GL_NAME)
#undef MOX_FAKE_GL_NAME

namespace fakegl {

inline void Log(const std::string& line) {
  FakeGL().log.push_back(line);
}
inline GLuint GenLists(GLsizei range) {
  Log(Call("glGenLists", range));
  const GLuint first = FakeGL().nextList + 1;
  FakeGL().nextList += static_cast<GLuint>(range);
  return first;
}
inline void GenTextures(GLsizei n, GLuint* names) {
  Log(Call("glGenTextures", n, names));
  for (GLsizei i = 0; i < n; ++i)
    names[i] = ++FakeGL().nextTexture;
}
inline void DeleteTextures(GLsizei n, const GLuint* names) {
  Log(Call("glDeleteTextures", n, n > 0 ? names[0] : 0u));
}
inline void SelectBuffer(GLsizei size, GLuint* buffer) {
  Log(Call("glSelectBuffer", size, buffer));
  FakeGL().selectBuffer = buffer;
  FakeGL().selectSize = size;
}
inline GLint RenderMode(GLenum mode) {
  Log(Call("glRenderMode", mode));
  return mode == GL_RENDER ? FakeGL().hits : 0;
}
inline GLenum GetError() {
  Log("glGetError");
  const GLenum e = FakeGL().error;
  FakeGL().error = GL_NO_ERROR;
  return e;
}
inline void GetIntegerv(GLenum pname, GLint* p) {
  Log(Call("glGetIntegerv", pname, p));
  if (pname == GL_VIEWPORT)
    for (int i = 0; i < 4; ++i)
      p[i] = FakeGL().viewport[static_cast<size_t>(i)];
}
inline void GetDoublev(GLenum pname, GLdouble* p) {
  Log(Call("glGetDoublev", pname, p));
  for (int i = 0; i < 16; ++i)
    p[i] = i % 5 == 0 ? 1.0 : 0.0;
}
inline GLint Project(GLdouble x, GLdouble y, GLdouble z, const GLdouble*, const GLdouble*,
                     const GLint*, GLdouble* ox, GLdouble* oy, GLdouble* oz) {
  Log(Call("gluProject", x, y, z));
  *ox = x;
  *oy = y;
  *oz = z;
  return GL_TRUE;
}
inline GLint UnProject(GLdouble x, GLdouble y, GLdouble z, const GLdouble*, const GLdouble*,
                       const GLint*, GLdouble* ox, GLdouble* oy, GLdouble* oz) {
  Log(Call("gluUnProject", x, y, z));
  *ox = x;
  *oy = y;
  *oz = z;
  return GL_TRUE;
}
inline void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                       GLsizei height, GLint border, GLenum format, GLenum type,
                       const GLvoid* pixels) {
  Log(Call("glTexImage2D", target, level, internalFormat, width, height, border, format, type,
           pixels));
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) *
                       (format == GL_RGB    ? 3u
                        : format == GL_RGBA ? 4u
                                            : 1u);
  const auto* p = static_cast<const uint8_t*>(pixels);
  FakeGL().texImage.assign(p, p + bytes);
  if (FakeGL().texImageError != GL_NO_ERROR) FakeGL().error = FakeGL().texImageError;
}
inline void ColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                          GLenum type, const GLvoid* table) {
  Log(Call("glColorTableEXT", target, internalFormat, width, format, type, table));
  const auto* p = static_cast<const uint8_t*>(table);
  FakeGL().colorTable.assign(p, p + static_cast<size_t>(width) * 4);
}

inline int glLibrary = 0, gluLibrary = 0;

inline std::map<std::string, void*> Symbols() {
  std::map<std::string, void*> m;
#define MOX_FAKE_GL_ENTRY(R, name, params)                                                         \
  m[#name] = reinterpret_cast<void*>(&TGLStub<kFakeName_##name, decltype(TGLTable::name)>::Fn);
  MOX_GL_FUNCTIONS(MOX_FAKE_GL_ENTRY)
  MOX_GLU_FUNCTIONS(MOX_FAKE_GL_ENTRY)
#undef MOX_FAKE_GL_ENTRY
  m["glGenLists"] = reinterpret_cast<void*>(&GenLists);
  m["glGenTextures"] = reinterpret_cast<void*>(&GenTextures);
  m["glDeleteTextures"] = reinterpret_cast<void*>(&DeleteTextures);
  m["glSelectBuffer"] = reinterpret_cast<void*>(&SelectBuffer);
  m["glRenderMode"] = reinterpret_cast<void*>(&RenderMode);
  m["glGetError"] = reinterpret_cast<void*>(&GetError);
  m["glGetIntegerv"] = reinterpret_cast<void*>(&GetIntegerv);
  m["glGetDoublev"] = reinterpret_cast<void*>(&GetDoublev);
  m["gluProject"] = reinterpret_cast<void*>(&Project);
  m["gluUnProject"] = reinterpret_cast<void*>(&UnProject);
  m["glTexImage2D"] = reinterpret_cast<void*>(&TexImage2D);
  return m;
}

} // namespace fakegl

// The fake libraries in place of the system's while it lives; the table is loaded from them by
// the next LoadOpenGL and forgotten at the end.
class TFakeGLScope {
public:
  TFakeGLScope() {
    FakeGL() = TFakeGLState{};
    TGLResolver r;
    r.Open = [](const char* file) -> void* {
      const std::string f = file;
      FakeGL().opened.push_back(f);
      if (FakeGL().missingLibraries.count(f)) return nullptr;
      return f == kGLLibrary ? static_cast<void*>(&fakegl::glLibrary)
                             : static_cast<void*>(&fakegl::gluLibrary);
    };
    r.Symbol = [](void* library, const char* name) -> void* {
      if (FakeGL().missingFunctions.count(name)) return nullptr;
      // Each library gives only its own functions.
      const bool glu = std::string(name).rfind("glu", 0) == 0;
      if (glu != (library == &fakegl::gluLibrary)) return nullptr;
      static const std::map<std::string, void*> symbols = fakegl::Symbols();
      auto it = symbols.find(name);
      return it != symbols.end() ? it->second : nullptr;
    };
    r.Close = [](void* library) {
      FakeGL().closed.push_back(library == &fakegl::glLibrary ? kGLLibrary : kGLULibrary);
    };
    UnloadOpenGL();
    SetGLResolver(std::move(r));
  }
  ~TFakeGLScope() {
    UnloadOpenGL();
    SetGLResolver({});
  }
  TFakeGLScope(const TFakeGLScope&) = delete;
  TFakeGLScope& operator=(const TFakeGLScope&) = delete;
};

// A GL surface whose calls go to the fake's log ("Surface MakeCurrent", "Surface Swap",
// "Surface Resize 640 480").
class TFakeGLSurface : public TGLSurface {
public:
  TFakeGLSurface(int width, int height) { Resize(width, height); }
  ~TFakeGLSurface() override { fakegl::Log("Surface Delete"); }
  bool MakeCurrent() override {
    fakegl::Log("Surface MakeCurrent");
    return canMakeCurrent;
  }
  bool IsCurrent() const override { return true; }
  void Resize(int width, int height) override {
    fakegl::Log("Surface Resize " + std::to_string(width) + " " + std::to_string(height));
  }
  void SwapBuffers() override { fakegl::Log("Surface Swap"); }
  bool HasExtension(const char* name) const override { return extensions.count(name) > 0; }
  void* GetProcAddress(const char* name) const override {
    return std::string(name) == "glColorTableEXT" && offerColorTable
               ? reinterpret_cast<void*>(&fakegl::ColorTableEXT)
               : nullptr;
  }

  bool canMakeCurrent = true;
  std::set<std::string> extensions;
  bool offerColorTable = false;
};

// The lines of the log from the first one equal to `from` (all of it when there is none) to the
// end, with the given prefix only (all when empty).
inline std::vector<std::string> LogFrom(const std::string& from, const std::string& prefix = {}) {
  const auto& log = FakeGL().log;
  size_t i = 0;
  while (i < log.size() && log[i] != from)
    ++i;
  if (i == log.size()) i = 0;
  std::vector<std::string> out;
  for (; i < log.size(); ++i)
    if (prefix.empty() || log[i].rfind(prefix, 0) == 0) out.push_back(log[i]);
  return out;
}

} // namespace mox::test
