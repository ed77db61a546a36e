#pragma once
// The map frame of the drawing benchmarks: a full HD client area that shows nothing.

#include "editor/render/RenderViewer.h"

namespace mox {

class TBenchViewer : public TRenderViewer {
public:
  int ClientWidth() const override { return 1920; }
  int ClientHeight() const override { return 1080; }
  void Invalidate() override {}
  void PresentFrame() override {}
};

} // namespace mox
