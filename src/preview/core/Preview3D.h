#pragma once
// The 3D preview window's logic ("Preview3D", caption "3D Preview"): it owns one back-end while
// the window is shown, chosen by the factory, fills it from the level, keeps it in step with
// every edit through two change queues applied when the window paints, moves the camera from
// the keyboard, passes other keys to the main window's command set, turns clicks into
// selections in the map, and fills its menus. The Qt window is a thin view over it.

#include "editor/main/MenuTree.h"
#include "editor/main/PreviewLink.h"
#include "preview/core/ChangeQueue.h"
#include "preview/core/PreviewHosts.h"
#include "preview/core/PreviewRender.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox {

class TJKSector;
class TThing;
struct TKeyHelpMenu;

// The three keyboard-help menus of the preview window, "&Control", "&Texturing" and "&Editing".
const std::vector<TKeyHelpMenu>& PreviewKeyHelpTable();

// A back-end for a control, chosen by the settings; raises when it cannot be made.
using TPreviewBackEndFactory = std::function<std::unique_ptr<TPreviewRender>(IPreviewControl&)>;

class TPreview3D : public IPreview3D {
public:
  // Creates the queues and fills the menus (FormCreate). The window and the main window are
  // referred to, not owned.
  TPreview3D(IPreviewWindow& window, IPreviewMain& main, TPreviewBackEndFactory factory);
  ~TPreview3D() override;
  TPreview3D(const TPreview3D&) = delete;
  TPreview3D& operator=(const TPreview3D&) = delete;

  // ---- what the main window calls ----
  // Queue the change for the next paint and invalidate the window; without a back-end nothing
  // is queued, as the next showing rebuilds the whole scene.
  void SectorChanged(TJKSector* sector) override;
  void SectorAdded(TJKSector* sector) override;
  void SectorDeleted(TJKSector* sector) override;
  void ThingChanged(TThing* thing) override;
  void ThingAdded(TThing* thing) override;
  void ThingDeleted(TThing* thing) override;
  // The full rebuild from the level; nothing without a back-end.
  void ReloadLevel() override;
  // With a back-end: the eye at (x, y, z), Pitch = -pch, Yaw = -yaw; invalidate.
  void SetCamera(double x, double y, double z, double pch, double yaw) override;
  void GetCamera(double& x, double& y, double& z, double& pch, double& yaw) override;
  // Shown: repaint and bring to the front. Hidden: place, show (which makes the back-end), hide
  // again when none came up, else rebuild and go to the first player start.
  void ShowPreview() override;
  bool IsVisible() override { return window_.IsShown(); }
  bool IsActive() override { return static_cast<bool>(Renderer); }

  // The camera at the first thing of template "walkplayer" from start on (wrapping) in the
  // direction dir (+1 or -1); nothing when there is none or no back-end.
  void GoToPlayerStart(int start, int dir);
  // Applies the queued changes to the back-end (without one: drops them) and empties the
  // queues. Changes of objects no longer in the level are dropped.
  void ApplyChanges();
  // The camera as a thing frame: "(X/Y/Z:PCH/YAW/ROL)".
  std::string CameraAsFrame() const;

  // ---- the window's events ----
  // Makes the back-end and initializes it; a failure is logged as an Error and leaves none.
  void FormShow();
  // Frees the back-end and stores the window's position.
  void FormHide();
  // Stores the stay-on-top state and the placement.
  void FormClose();
  // Applies the queues, then with a back-end shows the camera position and redraws.
  void FormPaint();
  void FormActivate(bool active);
  // The client area has a new size: the back-end's picture takes it.
  void FormResize(int width, int height);
  // The key table; key becomes 0 when the key is one of the table's.
  void FormKeyDown(uint16_t& key, TShiftState shift);
  // A click: the picked surface or thing becomes current in the map.
  void FormMouseUp(int x, int y);
  // A double click: the material or template picker of the map's current item.
  void FormDblClick();

  // ---- the menu commands ----
  void CloseClick();
  void SetViewToCameraClick();
  void ToggleFullyLitClick();
  void OptionsClick();
  // Hides and shows the window again (a new back-end by the present settings, a full reload),
  // keeping the camera.
  void RebuildKeepingCamera();

  // The menu bar: "&Preview", "&Commands" (with the keyboard-help menus) and "&Options".
  TMenuItem& Menu() { return menu_; }

  std::unique_ptr<TPreviewRender> Renderer;
  int PlayerIndex = 0;
  TChangeQueue<TJKSector> SectorQueue;
  TChangeQueue<TThing> ThingQueue;

private:
  void BuildMenus();
  // Loads the thing's model and adds it, when things are shown.
  void AddThingToScene(TThing* thing);
  // The camera keys move the eye by the preview step along the view direction.
  void MoveCamera(double forward, double right);

  IPreviewWindow& window_;
  IPreviewMain& main_;
  TPreviewBackEndFactory factory_;
  TMenuItem menu_;
};

} // namespace mox
