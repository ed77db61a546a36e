#include "preview/core/TextureCache.h"

#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/Files.h"
#include "level/formats/images/Colormap.h"
#include "level/formats/images/LevelPalette.h"
#include "level/formats/images/MatImage.h"
#include "preview/core/SceneRules.h"

namespace mox {

bool TNameLess::operator()(std::string_view a, std::string_view b) const {
  return CompareText(a, b) < 0;
}

const TPalette& TTextureCache::ColormapPalette(const std::string& colormap) {
  if (auto it = CmpList.find(colormap); it != CmpList.end()) return it->second;
  TPalette palette;
  GetLevelPalette(palette);
  // A colormap found nowhere is reported by the search, once in a run; one that is there but
  // cannot be read is named here.
  if (std::unique_ptr<TFile> f = OpenColormap(colormap); f && !ReadCMPLight(*f, palette))
    PanMessageFmt(mkWarning, "Cannot load %s", colormap);
  return CmpList.emplace(colormap, palette).first->second;
}

TPreviewTexture* TTextureCache::GetTexture(const std::string& material, const std::string& colormap,
                                           double gamma, const TBuild& build) {
  const std::string key = material + colormap;
  if (auto it = TXList.find(key); it != TXList.end()) return it->second.get();
  const TPalette palette = ApplyGamma(ColormapPalette(colormap), gamma);
  // The entry exists before the build, so a failure leaves it as none.
  std::unique_ptr<TPreviewTexture>& entry = TXList[key];
  TIndexedImage image = LoadMatImage(material, palette);
  const int width = image.Width;
  const int height = image.Height;
  std::unique_ptr<TPreviewTexture> texture = build(std::move(image));
  if (texture) {
    texture->Width = width;
    texture->Height = height;
    texture->ColorMap = colormap;
  }
  entry = std::move(texture);
  return entry.get();
}

} // namespace mox
