/*
 * Fills the global table GL from libGL and libGLU through the replaceable resolver, using dlopen,
 * dlsym and dlclose where its functions are empty. LoadOpenGL keeps the handles and their closing
 * function in a function-local record. UnloadOpenGL empties the table and closes the libraries, so
 * loads and unloads may alternate.
 */
#include "platform/gl/GLTable.h"

#include "level/base/Messages.h"

#include <dlfcn.h>

#include <string>

namespace mox {

TGLTable GL;

namespace {

// The libraries loaded, with the resolver's closing function they were loaded with.
struct TLoaded {
  void* gl = nullptr;
  void* glu = nullptr;
  // Kept with the handles so that they are closed by the resolver that opened them, even after
  // SetGLResolver has replaced it.
  std::function<void(void*)> close;
};

TLoaded& Loaded() {
  static TLoaded loaded;
  return loaded;
}

TGLResolver& Resolver() {
  static TGLResolver resolver;
  return resolver;
}

void* OpenLibrary(const char* file) {
  const TGLResolver& r = Resolver();
  return r.Open ? r.Open(file) : dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* library, const char* name) {
  const TGLResolver& r = Resolver();
  return r.Symbol ? r.Symbol(library, name) : dlsym(library, name);
}

void CloseLibrary(void* library, const std::function<void(void*)>& close) {
  if (!library) return;
  if (close)
    close(library);
  else
    dlclose(library);
}

// Fills one table entry from the library; false (and the Warning) for a missing function.
template <class F> bool Resolve(void* library, const char* name, const char* file, F& entry) {
  void* p = FindSymbol(library, name);
  if (!p) {
    PanMessage(mkWarning, std::string("Couldn't find function ") + name + " in " + file);
    return false;
  }
  entry = reinterpret_cast<F>(p);
  return true;
}

// Every function of one library's part of the table, in order, until one is missing.
bool ResolveAll(void* library, bool glu) {
  const char* file = glu ? kGLULibrary : kGLLibrary;
  bool ok = true;
// The && stops the lookups after the first missing function, so only that one is reported.
#define MOX_GL_RESOLVE(R, name, params) ok = ok && Resolve(library, #name, file, GL.name);
  if (glu) {
    MOX_GLU_FUNCTIONS(MOX_GL_RESOLVE)
  } else {
    MOX_GL_FUNCTIONS(MOX_GL_RESOLVE)
  }
#undef MOX_GL_RESOLVE
  return ok;
}

} // namespace

bool LoadOpenGL() {
  TLoaded& loaded = Loaded();
  if (loaded.gl && loaded.glu) return true;
  void* gl = OpenLibrary(kGLLibrary);
  if (!gl) {
    PanMessage(mkWarning, std::string("Couldn't load ") + kGLLibrary);
    return false;
  }
  void* glu = nullptr;
  // libGLU is opened only after every libGL function was found.
  bool ok = ResolveAll(gl, false);
  if (ok) {
    glu = OpenLibrary(kGLULibrary);
    if (!glu) PanMessage(mkWarning, std::string("Couldn't load ") + kGLULibrary);
    ok = glu && ResolveAll(glu, true);
  }
  if (!ok) {
    // The table is emptied before the libraries close, so no entry is left pointing into freed
    // code; libGLU closes first, the reverse of the opening order.
    GL = TGLTable{};
    CloseLibrary(glu, Resolver().Close);
    CloseLibrary(gl, Resolver().Close);
    return false;
  }
  loaded.gl = gl;
  loaded.glu = glu;
  loaded.close = Resolver().Close;
  return true;
}

void SetGLResolver(TGLResolver resolver) {
  Resolver() = std::move(resolver);
}

void UnloadOpenGL() {
  TLoaded& loaded = Loaded();
  GL = TGLTable{};
  CloseLibrary(loaded.glu, loaded.close);
  CloseLibrary(loaded.gl, loaded.close);
  // Forgetting the handles makes the next LoadOpenGL load again.
  loaded = TLoaded{};
}

} // namespace mox
