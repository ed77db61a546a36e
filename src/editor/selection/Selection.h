#pragma once
// The GUI side of the selection model that the main window's logic calls: the mode buttons,
// the map camera and the item editor. The Qt window implements it; tests use a fake.

namespace mox {

class TJKSector;
class TJKSurface;
class TJKVertex;
class TThing;

// The edit modes (MapMode) and the multiselection modes (MselMode).
enum : int {
  mmSector = 0,
  mmSurface = 1,
  mmVertex = 2,
  mmThing = 3,
  mmEdge = 4,
  mmLight = 5,
  mmFrame = 6
};
enum : int { msToggle = 0, msAdd = 1, msSubtract = 2 };

// The item editor as the selection model reaches it: it shows the item given.
class IItemEditorView {
public:
  virtual ~IItemEditorView() = default;
  virtual void EditSector(TJKSector* sector) = 0;
  virtual void EditSurface(TJKSurface* surface) = 0;
  virtual void EditVertex(TJKVertex* vertex) = 0;
  virtual void EditThing(TThing* thing) = 0;
  virtual void EditEdge(TJKSurface* surface, int edge) = 0;
  virtual void EditLight(int light) = 0;
  virtual void EditFrame(int thing, int frame) = 0;
  virtual void HideItemEditor() = 0;
  // Whether the item editor is on the screen (a hidden one loads the current item when shown).
  virtual bool IsItemEditorShown() const = 0;
};

class ISelectionView : public IItemEditorView {
public:
  // Exactly the button of that edit mode is down.
  virtual void SetModeButtons(int mode) = 0;
  // The map camera's translation (the point shown at the centre is minus it).
  virtual void SetCamera(double camX, double camY, double camZ) = 0;
};

} // namespace mox
