#pragma once
// The plain widget of the map area that the software renderer draws for: it reports its size,
// runs the host's map drawing when it paints, shows the frame image and draws the rubber band
// and the markers over it with a red pen.

#include "editor/RenderViewer.h"

#include <QImage>
#include <QLine>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace mox {

class TMapWidget : public QWidget, public TRenderViewer {
  Q_OBJECT

public:
  explicit TMapWidget(QWidget* parent = nullptr);

  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }
  void Invalidate() override { update(); }
  // A frame finished outside a paint is shown by the next paint.
  void PresentFrame() override;

  // The image the widget shows (shared, not copied).
  void ShowFrame(const QImage& image) { frame_ = image; }
  const QImage& Frame() const { return frame_; }

  // The rubber-band rectangle (corners in client pixels, any order) and marker lines, drawn over
  // the map with a red pen until cleared.
  void SetRubberBand(const QPoint& a, const QPoint& b);
  void ClearRubberBand();
  void SetMarkers(std::vector<QLine> lines);
  void ClearMarkers();

  // Composes a frame through the current renderer; run at the start of every paint.
  std::function<void()> OnPaintMap;
  // Called with the new client size after every resize.
  std::function<void(int, int)> OnResize;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QImage frame_;
  std::optional<QRect> rubberBand_;
  std::vector<QLine> markers_;
  bool painting_ = false;
};

} // namespace mox
