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

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  TMoxMain* main_ = nullptr;
  int paints_ = 0;
};

} // namespace mox
