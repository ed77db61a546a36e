#pragma once
// The main window's commands as the 3D preview calls them, over the main window's logic; the
// item editor's pickers are installed when it exists.

#include "preview/core/PreviewHosts.h"

#include <functional>

namespace mox {

class TMoxMain;

class TPreviewMainLink : public IPreviewMain {
public:
  // The main window is referred to, not owned.
  explicit TPreviewMainLink(TMoxMain& main) : main_(main) {}

  void FormKeyDown(uint16_t& key, TShiftState shift) override;
  void ShiftTexture(int direction) override;
  void RotateTexture(int direction) override;
  void ScaleTexture(int direction) override;
  void StraightenSurfaces(bool zeroOffset, bool rotate90) override;
  void StartStitch() override;
  void StitchSurface() override;
  void RaiseLowerSelection(int direction) override;
  void GotoSurface(int sc, int sf) override;
  void GotoThing(int th) override;
  void ClearMultiselection() override;
  void SetViewCamera(double x, double y, double z, double a1, double a2, double a3) override;
  void LoadThingModel(TThing* thing) override;
  void SetCameraText(const std::string& text) override;
  int MapMode() const override;
  void PickSurfaceMaterial() override;
  void PickThingTemplate() override;
  bool HasOptions() const override;
  bool ShowPreviewOptions() override;

  // The item editor's pickers; none until the item editor installs them.
  std::function<void()> OnPickSurfaceMaterial;
  std::function<void()> OnPickThingTemplate;
  // The Options dialog on its preview page, true when confirmed; none: the main window's Options
  // window as it opens.
  std::function<bool()> OnShowPreviewOptions;

private:
  TMoxMain& main_;
};

} // namespace mox
