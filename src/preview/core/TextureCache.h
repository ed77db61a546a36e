#pragma once
// The texture and colormap caches of a 3D preview back-end. A texture is looked up by the
// material name and the colormap name joined with nothing between them, without regard to case;
// a texture that could not be built is cached as none, so it is not tried (nor reported) again
// until the cache is cleared. Each colormap's palette is made once: the level palette remapped
// through the colormap's brightest light row. A back-end gets each texture as the material's
// decoded first picture with that palette (gamma applied) and makes its own texture of it.

#include "level/formats/images/IndexedImage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mox {

// A texture as the caches hold it; each back-end derives its own.
class TPreviewTexture {
public:
  virtual ~TPreviewTexture() = default;
  // The material's size in texels, from its picture.
  int Width = 0;
  int Height = 0;
  // The colormap it was built with.
  std::string ColorMap;
};

// Orders names without regard to ASCII case.
struct TNameLess {
  bool operator()(std::string_view a, std::string_view b) const;
  using is_transparent = void;
};

class TTextureCache {
public:
  // Builds a back-end's texture from the material's first picture, whose Pal is the colormap's
  // palette with gamma; may raise.
  using TBuild = std::function<std::unique_ptr<TPreviewTexture>(TIndexedImage image)>;

  // The texture of the material under the colormap. On a miss the material is opened as a game
  // resource and its first picture decoded with the colormap's palette (cached), gamma applied to
  // a copy, and handed to build; the cache then sets the texture's size and colormap. The entry
  // is cached whether this succeeded or raised (a missing or damaged material, a failed build),
  // and a raised exception then goes on to the caller. A texture cached as none gives none
  // without another try.
  TPreviewTexture* GetTexture(const std::string& material, const std::string& colormap,
                              double gamma, const TBuild& build);
  // The colormap's palette: cached, or made from the level palette remapped through the
  // colormap's light level 63 and stored. A colormap the search finds nowhere is reported once
  // in a run (OpenColormap); one that is there but cannot be read gets the Warning
  // "Cannot load %s"; either way the plain level palette is stored.
  const TPalette& ColormapPalette(const std::string& colormap);

  // Frees every texture (TXList emptied).
  void ClearTextures() { TXList.clear(); }
  // Frees every palette (CmpList emptied).
  void ClearColormaps() { CmpList.clear(); }

  std::map<std::string, std::unique_ptr<TPreviewTexture>, TNameLess> TXList;
  std::map<std::string, TPalette, TNameLess> CmpList;
};

} // namespace mox
