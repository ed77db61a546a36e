#include "preview/PreviewImageControl.h"

namespace mox {

TPreviewImageControl::TPreviewImageControl(int width, int height,
                                           std::function<void(const QImage&)> present)
    : width_(width), height_(height), canvas_(std::move(present)) {
  canvas_.SetSize(width, height);
}

void TPreviewImageControl::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  canvas_.SetSize(width, height);
}

} // namespace mox
