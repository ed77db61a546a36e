/*
 * Draws the layer's draw lists through OpenGL 2.1's fixed-function pipeline on a Qt surface.
 * CreateRMQtHost makes the surface, then the host, and keeps the host only if Open finds the
 * context's functions, since every later call uses them. Each drawing call first makes the
 * surface's context current and does nothing if it cannot. Uploaded textures are cached by serial
 * along with the version and filter they were made with. They are uploaded again when the version
 * moves, and deleted once their texture is gone, at the start of a draw or when the host goes.
 */
#include "platform/rm/qt/RMQtHost.h"

#include "level/base/Exceptions.h"
#include "platform/gl/qt/QtGLSurface.h"
#include "platform/rm/RMTexture.h"

#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <map>
#include <vector>

namespace mox {

namespace {

class TRMQtHost : public IRMHost {
public:
  // Sizes below 1 become 1; a width of 0, for instance, is kept as 1.
  TRMQtHost(std::unique_ptr<TGLSurface> surface, int width, int height)
      : surface_(std::move(surface)), width_(std::max(width, 1)), height_(std::max(height, 1)) {}

  // Takes the fixed-function entry points of the surface's context; false when it has none.
  bool Open() {
    if (!surface_->MakeCurrent()) return false;
    // The functions of the current context, the surface's.
    gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>();
    if (!gl_ || !gl_->initializeOpenGLFunctions()) {
      gl_ = nullptr;
      return false;
    }
    if (const GLubyte* name = gl_->glGetString(GL_RENDERER))
      renderer_ = reinterpret_cast<const char*>(name);
    return true;
  }

  // When the context cannot be made current, the GL textures are left as they are.
  ~TRMQtHost() override {
    // The textures belong to the context: they go while it is current.
    if (gl_ && surface_->MakeCurrent())
      for (auto& [serial, t] : textures_)
        gl_->glDeleteTextures(1, &t.Name);
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::string RendererName() const override { return renderer_; }

  void Clear(const TRMRect& r) override {
    if (!surface_->MakeCurrent()) return;
    gl_->glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom: with a surface height of 480 and a rectangle at y 10 of
    // height 100, the scissor starts at row 370.
    gl_->glScissor(r.x, height_ - r.y - r.height, r.width, r.height);
    gl_->glClearColor(0, 0, 0, 1);
    gl_->glClearDepth(1.0);
    gl_->glDepthMask(GL_TRUE);
    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Switched off so that it cannot limit later drawing.
    gl_->glDisable(GL_SCISSOR_TEST);
  }

  void Draw(const TRMDrawList& list) override {
    if (!surface_->MakeCurrent()) return;
    // Done before any binding, so a serial whose texture is gone is never bound.
    DropDeadTextures();
    QOpenGLFunctions_2_1& f = *gl_;
    const TRMRect& r = list.Viewport;
    f.glViewport(r.x, height_ - r.y - r.height, r.width, r.height);
    f.glMatrixMode(GL_PROJECTION);
    f.glLoadIdentity();
    f.glFrustum(list.Left, list.Right, list.Bottom, list.Top, list.Front, list.Back);
    f.glMatrixMode(GL_MODELVIEW);
    f.glEnable(GL_DEPTH_TEST);
    f.glDepthFunc(GL_LEQUAL);
    f.glDepthMask(GL_TRUE);
    // Corners running clockwise on the screen face the viewer.
    f.glEnable(GL_CULL_FACE);
    f.glFrontFace(GL_CW);
    f.glCullFace(GL_BACK);
    f.glDisable(GL_LIGHTING);
    f.glDisable(GL_BLEND);
    // Texels are multiplied by each vertex's colour.
    f.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    // The last state set; -1 and null mean none, so the first item sets everything.
    int transform = -1;
    const TRMTexture* bound = nullptr;
    bool texturing = false;
    int shade = -1;
    f.glDisable(GL_TEXTURE_2D);
    for (const TRMDrawItem& item : list.Items) {
      if (item.Transform != transform) {
        transform = item.Transform;
        // The transform's 16 floats are row-major with row vectors; read column-major by GL they
        // give the same mapping, so no transpose is needed.
        f.glLoadMatrixf(&list.Transforms[static_cast<size_t>(transform)][0][0]);
      }
      const TRMTexture* texture = item.Group->Texture;
      // Untextured items always enter, so a name of 0 turns texturing off if it was on.
      if (texture != bound || !texture) {
        bound = texture;
        const GLuint name = texture ? TextureName(*texture, list.NearestTexels) : 0;
        if (name != 0) {
          if (!texturing) f.glEnable(GL_TEXTURE_2D);
          texturing = true;
          f.glBindTexture(GL_TEXTURE_2D, name);
        } else if (texturing) {
          f.glDisable(GL_TEXTURE_2D);
          texturing = false;
        }
      }
      const int s = item.Smooth ? GL_SMOOTH : GL_FLAT;
      // The shade model is sent only when it changes.
      if (s != shade) f.glShadeModel(static_cast<GLenum>(shade = s));
      const std::vector<D3DRMVERTEX>& v = item.Group->Vertices;
      for (const std::vector<uint32_t>& face : item.Group->Faces) {
        // Each face is a fan from its first corner: corners a, b, c, d give triangles a b c and a
        // c d.
        f.glBegin(GL_TRIANGLE_FAN);
        for (uint32_t i : face) {
          const D3DRMVERTEX& p = v[i];
          // The colour is 0xAARRGGBB: the shifts take red, green and blue, and alpha is dropped.
          f.glColor3ub(static_cast<GLubyte>(p.color >> 16), static_cast<GLubyte>(p.color >> 8),
                       static_cast<GLubyte>(p.color));
          f.glTexCoord2f(p.tu, p.tv);
          f.glVertex3f(p.position.x, p.position.y, p.position.z);
        }
        f.glEnd();
      }
    }
    if (texturing) f.glDisable(GL_TEXTURE_2D);
  }

  void Present() override { surface_->SwapBuffers(); }

  bool Resize(int width, int height) override {
    if (!surface_->MakeCurrent()) return false;
    surface_->Resize(width, height);
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    return true;
  }

private:
  struct TGLTexture {
    GLuint Name = 0;
    uint32_t Version = 0;
    // The filter last set on the GL texture.
    bool Nearest = true;
  };

  // The GL texture of the layer's texture, uploaded when new or changed; 0 when it cannot be.
  GLuint TextureName(const TRMTexture& texture, bool nearest) {
    // A new serial gets an entry with name 0 here.
    TGLTexture& t = textures_[texture.Serial()];
    QOpenGLFunctions_2_1& f = *gl_;
    const bool fresh = t.Name == 0;
    if (fresh) f.glGenTextures(1, &t.Name);
    f.glBindTexture(GL_TEXTURE_2D, t.Name);
    if (fresh || t.Version != texture.Version()) {
      t.Version = texture.Version();
      Upload(texture);
      f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      // Set to the opposite of the wanted filter, so the filter is set after every upload and a
      // fresh texture never keeps GL's default mipmapped minification filter.
      t.Nearest = !nearest;
    }
    if (t.Nearest != nearest) {
      t.Nearest = nearest;
      const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
      f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    return t.Name;
  }

  // The texture's pixels through its palette as RGBA, top line first (at t = 0).
  void Upload(const TRMTexture& texture) {
    const int w = texture.Width(), h = texture.Height();
    uint32_t lut[256];
    for (size_t i = 0; i < 256; ++i) {
      const D3DRMPALETTEENTRY& e = texture.Palette()[i];
      // Red goes in the low byte, so on a little-endian machine the bytes lie in memory as R, G,
      // B, A.
      lut[i] = 0xFF000000u | uint32_t(e.blue) << 16 | uint32_t(e.green) << 8 | e.red;
    }
    const std::vector<uint8_t>& src = texture.Pixels();
    // The buffer is reused across uploads; the palette lookup turns each index into one 32-bit
    // texel.
    rgba_.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i)
      rgba_[i] = lut[src[i]];
    gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
  }

  // The GL textures of textures that no longer exist are freed.
  void DropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (TRMTexture::Alive(it->first)) {
        ++it;
        continue;
      }
      gl_->glDeleteTextures(1, &it->second.Name);
      it = textures_.erase(it);
    }
  }

  std::unique_ptr<TGLSurface> surface_;
  int width_, height_;
  QOpenGLFunctions_2_1* gl_ = nullptr;
  std::string renderer_;
  std::map<uint64_t, TGLTexture> textures_;
  std::vector<uint32_t> rgba_;
};

} // namespace

std::unique_ptr<IRMHost> CreateRMQtHost(int width, int height,
                                        std::function<void(const QImage&)> show) {
  std::unique_ptr<TGLSurface> surface;
  try {
    surface = CreateQtGLSurface(width, height, std::move(show));
  } catch (const EMoxError&) {
    return nullptr;
  }
  auto host = std::make_unique<TRMQtHost>(std::move(surface), width, height);
  if (!host->Open()) return nullptr;
  return host;
}

} // namespace mox
