#pragma once
// Test doubles of the retained-mode layer's drawing: a host that records what it is asked to do
// (and keeps the last draw list) instead of drawing, and a window that makes such hosts, or none
// as a window without OpenGL does.

#include "platform/rm/RMHost.h"

#include <memory>
#include <string>
#include <vector>

namespace mox::test {

class TRecordingHost : public IRMHost {
public:
  TRecordingHost(int w, int h, std::vector<std::string>* log) : w_(w), h_(h), log_(log) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  std::string RendererName() const override { return "Test renderer"; }
  void Clear(const TRMRect& r) override {
    Log("Clear " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) +
        " " + std::to_string(r.height));
  }
  void Draw(const TRMDrawList& list) override {
    Log("Draw " + std::to_string(list.Items.size()));
    if (last) *last = list;
  }
  void Present() override { Log("Present"); }
  bool Resize(int w, int h) override {
    Log("Resize " + std::to_string(w) + " " + std::to_string(h));
    if (!resizable) return false;
    w_ = w;
    h_ = h;
    return true;
  }

  // Whether Resize takes the new size (else the host keeps its own, as a default host does).
  bool resizable = true;

  // Where the last draw list goes, when set.
  TRMDrawList* last = nullptr;

private:
  void Log(const std::string& s) {
    if (log_) log_->push_back(s);
  }
  int w_, h_;
  std::vector<std::string>* log_;
};

// A window whose hosts record into log and keep their draw lists in lastList; with noGL set it
// makes none.
class TRecordingWindow : public IRMWindow {
public:
  std::unique_ptr<IRMHost> CreateRMHost(int width, int height) override {
    if (noGL) return nullptr;
    auto host = std::make_unique<TRecordingHost>(width, height, &log);
    host->last = &lastList;
    host->resizable = resizable;
    return host;
  }
  bool noGL = false;
  // Whether the hosts made from now on take a new size.
  bool resizable = true;
  std::vector<std::string> log;
  TRMDrawList lastList;
};

} // namespace mox::test
