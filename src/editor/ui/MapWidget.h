#pragma once
// The map area of the main window: the renderer covers it whole, so the platform never erases
// its background; paints, resizes and mouse events go to the main window's logic.

#include "editor/ui/MapFrame.h"

#include <QWidget>

namespace mox {

class TMoxMain;

class TMapWidget : public QWidget {
  Q_OBJECT
public:
  explicit TMapWidget(QWidget* parent = nullptr);
  // The logic that paints; referred to, not owned.
  void SetMain(TMoxMain* main) { main_ = main; }
  int PaintCount() const { return paints_; }
  // The software renderer's frames and the overlay; the paint event shows them with Frame.Paint.
  TMapFrame Frame{this};

  // ---- mouse interaction ----
  // A paint that draws the map anew, or one that shows the map image drawn last with the
  // markers over it.
  void UpdateMap();
  void UpdateOverlay();
  // How many paints drew the map (the others showed the last image with new markers).
  int MapPaintCount() const { return mapPaints_; }
  // ---- end of the mouse interaction ----

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Presses, moves and releases go to the logic's mouse handlers with the buttons and
  // modifiers as its shift state.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  TMoxMain* main_ = nullptr;
  int paints_ = 0;
  int mapPaints_ = 0;
  bool mapDirty_ = true; // the map changed since it was drawn last
};

} // namespace mox
