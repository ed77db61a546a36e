#pragma once
// What the 3D preview's logic reaches around it: its own window (the Qt window, or a fake in
// tests) and the main window's commands.

#include "editor/main/VirtualKeys.h"

#include <cstdint>
#include <string>

namespace mox {

class IPreviewControl;
class TMenuItem;
class TThing;

// The preview window as its logic reaches it.
class IPreviewWindow {
public:
  virtual ~IPreviewWindow() = default;
  // The client area the back-ends draw into.
  virtual IPreviewControl& Control() = 0;
  // Schedules a paint (FormPaint); any number of calls before it give one paint.
  virtual void Invalidate() = 0;
  virtual bool IsShown() const = 0;
  // Shows the window; its FormShow has run when this returns.
  virtual void Show() = 0;
  // Hides the window; its FormHide has run when this returns.
  virtual void Hide() = 0;
  // Repaints the shown window and brings it to the front.
  virtual void BringToFront() = 0;
  // Closes the window: FormClose, then the hide.
  virtual void Close() = 0;
  // Moves the window to (left, top) when both are non-zero and sizes its client area by the
  // preset (0 320 x 240 up to 5 1024 x 768).
  virtual void Place(int left, int top, int size) = 0;
  // Left, top and the preset of the client width.
  virtual void GetPlacement(int& left, int& top, int& size) const = 0;
  virtual void SetStayOnTop(bool on) = 0;
  virtual bool IsStayOnTop() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // The menu item's state changed: shows it again.
  virtual void MenuChanged(TMenuItem& item) = 0;
};

// The main window's commands that the preview calls.
class IPreviewMain {
public:
  virtual ~IPreviewMain() = default;
  // The keyboard command set; sets key to 0 when it handled it.
  virtual void FormKeyDown(uint16_t& key, TShiftState shift) = 0;
  // Texture commands: shift 0 left, 1 right, 2 up, 3 down; rotate 0 left, 1 right; scale 2 up,
  // 3 down; straighten with a zero offset and with a quarter turn.
  virtual void ShiftTexture(int direction) = 0;
  virtual void RotateTexture(int direction) = 0;
  virtual void ScaleTexture(int direction) = 0;
  virtual void StraightenSurfaces(bool zeroOffset, bool rotate90) = 0;
  virtual void StartStitch() = 0;
  virtual void StitchSurface() = 0;
  // 0 raise, 1 lower.
  virtual void RaiseLowerSelection(int direction) = 0;
  // The map's current surface or thing, and its multiselection emptied.
  virtual void GotoSurface(int sc, int sf) = 0;
  virtual void GotoThing(int th) = 0;
  virtual void ClearMultiselection() = 0;
  // The map view centred on a point with its view angles.
  virtual void SetViewCamera(double x, double y, double z, double a1, double a2, double a3) = 0;
  // The thing's model, loaded when it has none.
  virtual void LoadThingModel(TThing* thing) = 0;
  // The camera position in the main window's status panel.
  virtual void SetCameraText(const std::string& text) = 0;
  // The edit mode (1 surface, 3 thing ...).
  virtual int MapMode() const = 0;
  // The item editor's material picker for the current surface, its template picker for the
  // current thing.
  virtual void PickSurfaceMaterial() = 0;
  virtual void PickThingTemplate() = 0;
  // Whether the Options dialog exists, and running it on its preview page (true when confirmed).
  virtual bool HasOptions() const = 0;
  virtual bool ShowPreviewOptions() = 0;
};

} // namespace mox
