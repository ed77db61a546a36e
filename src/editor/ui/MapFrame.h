#pragma once
// What the map widget shows of a software renderer: the viewer side of the renderer (client size,
// repaint, frames handed over) for a host widget, the last frame image, and the rubber band and
// markers drawn over it with a red pen (a window cannot be drawn on with XOR, so they are an
// overlay painted after the map image). The host's paint event calls Paint.

#include "editor/main/MouseState.h"
#include "editor/render/RenderViewer.h"

#include <QImage>
#include <QLine>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace mox {

class TMapFrame : public TRenderViewer {
public:
  // `host` is the widget whose client area the map covers; referred to, not owned.
  explicit TMapFrame(QWidget* host) : host_(host) {}

  int ClientWidth() const override { return host_ ? host_->width() : 0; }
  int ClientHeight() const override { return host_ ? host_->height() : 0; }
  void Invalidate() override;
  // A frame finished outside a paint is shown by a repaint.
  void PresentFrame() override;

  // The image shown (shared, not copied).
  void ShowFrame(const QImage& image) { frame_ = image; }
  const QImage& Frame() const { return frame_; }

  // The rubber-band rectangle between two corners in client pixels (any order), and marker
  // lines; both stay until cleared.
  void SetRubberBand(const QPoint& a, const QPoint& b);
  void ClearRubberBand();
  void SetMarkers(std::vector<QLine> lines);
  void ClearMarkers();
  // The markers of the map's logic in place of both; asks for no repaint, as the host calls it
  // while it paints.
  void SetOverlay(const TMapOverlay& overlay);

  // Paints the frame (black before the first one) and the overlay over it.
  void Paint(QPainter& painter) const;
  // The host's paint event brackets its map drawing with these, so that frames presented while
  // it paints do not ask for another paint.
  void BeginPaint() { painting_ = true; }
  void EndPaint() { painting_ = false; }

private:
  QPointer<QWidget> host_;
  QImage frame_;
  std::optional<QRect> rubberBand_;
  std::vector<QLine> markers_;
  bool painting_ = false;
};

} // namespace mox
