#pragma once
// The 3D preview window: a fixed-size window with its menu bar and a client area that the
// back-end draws into, a thin view over the preview's logic (TPreview3D). Its showing makes the
// back-end and its hiding frees it; its paints apply the queued changes and redraw; its keys,
// clicks and double clicks go to the logic.

#include "preview/PreviewImageControl.h"
#include "preview/core/Preview3D.h"
#include "preview/core/PreviewMainLink.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;

namespace mox {

class TMoxMain;
class TPreviewWindow;

// The client area: shows the back-end's picture and hands paints and mouse events on.
class TPreviewCanvas : public QWidget {
  Q_OBJECT
public:
  explicit TPreviewCanvas(TPreviewWindow& window);
  int PaintCount() const { return paints_; }
  // The size the window is laid out for (the size preset's); the area follows the window's
  // size all the same when the window system gives it another.
  void SetPresetSize(int width, int height);
  QSize sizeHint() const override { return preset_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TPreviewWindow& window_;
  int paints_ = 0;
  QSize preset_;
};

class TPreviewWindow : public QWidget, public IPreviewWindow {
  Q_OBJECT
public:
  // The preview of the main window's logic (referred to, not owned), with the back-end that
  // `factory` makes (by default the one P3DAPI chooses).
  explicit TPreviewWindow(TMoxMain& main, TPreviewBackEndFactory factory = {});
  ~TPreviewWindow() override;

  TPreview3D& Preview() { return *preview_; }
  TPreviewMainLink& MainLink() { return *link_; }
  TPreviewCanvas* Canvas() const { return canvas_; }
  // The picture as drawn last.
  const QImage& Picture() const { return control_.Image(); }
  // The QAction shown for a menu item of that name, or none.
  QAction* ActionOf(const std::string& name) const;
  // The main window whose map the first showing without a stored placement goes on (its bottom
  // left corner, clear of its menu bar and tool bar); referred to, not owned.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  // IPreviewWindow
  IPreviewControl& Control() override { return control_; }
  void Invalidate() override;
  bool IsShown() const override { return isVisible(); }
  void Show() override;
  void Hide() override;
  void BringToFront() override;
  void Close() override;
  void Place(int left, int top, int size) override;
  void GetPlacement(int& left, int& top, int& size) const override;
  void SetStayOnTop(bool on) override;
  bool IsStayOnTop() const override;
  void SetClipboardText(const std::string& text) override;
  void MenuChanged(TMenuItem& item) override;

  // The canvas's events.
  void PaintCanvas(QPainter& painter);
  // The picture follows the client area's size.
  void CanvasResized(int width, int height);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void FillMenu(QMenu* menu, TMenuItem& item);
  QAction* AddAction(QWidget* owner, TMenuItem& item);

  std::unique_ptr<TPreviewMainLink> link_;
  TPreviewImageControl control_;
  std::unique_ptr<TPreview3D> preview_;
  QMenuBar* menuBar_;
  TPreviewCanvas* canvas_;
  std::map<const TMenuItem*, QPointer<QAction>> actions_;
  QPointer<QWidget> mainWindow_;
  bool placed_ = false; // placed once, by the stored placement or the default one
};

} // namespace mox
