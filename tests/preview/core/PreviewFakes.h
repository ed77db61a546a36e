#pragma once
// Test doubles of the 3D preview: a control of a fixed size whose canvas records its calls, and
// the line segments a back-end drew on it.

#include "../../editor/RendererFakes.h"
#include "preview/core/PreviewRender.h"

#include <cstdio>
#include <string>
#include <vector>

namespace mox::test {

class TFakeControl : public IPreviewControl {
public:
  TFakeControl(int w = 320, int h = 240) : w_(w), h_(h) {}
  int ClientWidth() const override { return w_; }
  int ClientHeight() const override { return h_; }
  TSFTCanvas& Canvas() override { return canvas; }
  std::vector<std::string> log;
  TRecordingCanvas canvas{&log};

private:
  int w_, h_;
};

struct TSegment {
  int x1, y1, x2, y2;
  bool operator==(const TSegment&) const = default;
};

// The segments drawn as MoveTo followed by LineTo, in order.
inline std::vector<TSegment> Segments(const std::vector<std::string>& log) {
  std::vector<TSegment> out;
  int x = 0, y = 0;
  for (const std::string& line : log) {
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), "MoveTo %d %d", &a, &b) == 2) {
      x = a;
      y = b;
    } else if (std::sscanf(line.c_str(), "LineTo %d %d", &a, &b) == 2) {
      out.push_back({x, y, a, b});
      x = a;
      y = b;
    }
  }
  return out;
}

} // namespace mox::test
