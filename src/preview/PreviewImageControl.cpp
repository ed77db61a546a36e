#include "preview/PreviewImageControl.h"

#include "platform/rm/qt/RMQtHost.h"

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

std::unique_ptr<IRMHost> TPreviewImageControl::CreateRMHost(int width, int height) {
  return CreateRMQtHost(width, height, [this](const QImage& frame) {
    canvas_.DrawImage(frame);
    canvas_.Present();
  });
}

} // namespace mox
