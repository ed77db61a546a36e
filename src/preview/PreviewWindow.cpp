/*
 * Builds the preview's Qt window. Its menu bar mirrors the logic's menu tree, and a canvas widget
 * forwards paint, resize, mouse and, through an event filter, key events to TPreview3D. The window
 * owns the main link, the image control and the preview. The preview is made after the canvas, so
 * canvas callbacks must cope with it not existing yet. Each paint lets the renderer handle the
 * paint, runs the logic's FormPaint, then draws the control's latest picture. Menu items map to
 * their QActions by address, so MenuChanged can update a caption or enabled state later.
 */
#include "preview/PreviewWindow.h"

#include "editor/main/MoxMain.h"
#include "editor/ui/KeyTranslate.h"
#include "platform/QtText.h"
#include "preview/core/PreviewBackEnds.h"
#include "windows/FormPos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mox {

namespace {

// The control and canvas start at this size until Place applies a preset.
constexpr int kStartWidth = 320;
constexpr int kStartHeight = 240;

} // namespace

// ---- the client area ----

TPreviewCanvas::TPreviewCanvas(TPreviewWindow& window)
    : QWidget(&window), window_(window), preset_(kStartWidth, kStartHeight) {
  // The back-end covers the whole area: the platform never erases it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Strong focus lets the canvas take keys after both a click and a tab.
  setFocusPolicy(Qt::StrongFocus);
}

void TPreviewCanvas::SetPresetSize(int width, int height) {
  preset_ = QSize(width, height);
  // sizeHint returns preset_, so the geometry is invalidated before the fixed-size layout
  // recomputes the window.
  updateGeometry();
  resize(preset_);
}

void TPreviewCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  window_.CanvasResized(width(), height());
}

void TPreviewCanvas::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter painter(this);
  window_.PaintCanvas(painter);
}

void TPreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The event position is fractional; toPoint rounds it to whole pixels.
  window_.Preview().FormMouseUp(p.x(), p.y());
}

void TPreviewCanvas::mouseDoubleClickEvent(QMouseEvent*) {
  window_.Preview().FormDblClick();
}

// ---- the window ----

TPreviewWindow::TPreviewWindow(TMoxMain& main, TPreviewBackEndFactory factory)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      link_(std::make_unique<TPreviewMainLink>(main)), control_(kStartWidth, kStartHeight) {
  setObjectName("Preview3D");
  setWindowTitle("3D Preview");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // A single border: the client area has the size of its preset and is not resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  canvas_ = new TPreviewCanvas(*this);
  layout->addWidget(canvas_);

  // An empty factory falls back to CreatePreviewBackEnd.
  preview_ = std::make_unique<TPreview3D>(*this, *link_,
                                          factory ? std::move(factory) : CreatePreviewBackEnd);
  TMenuItem& root = preview_->Menu();
  // A top-level item with children becomes a drop-down menu; an item without children becomes an
  // action placed directly on the bar.
  for (int i = 0; i < root.Count(); ++i) {
    TMenuItem& top = *root.Items(i);
    if (top.Count() > 0)
      FillMenu(menuBar_->addMenu(ToQString(top.Caption)), top);
    else
      menuBar_->addAction(AddAction(menuBar_, top));
  }
  // Every key pressed in the window reaches the key table first.
  canvas_->installEventFilter(this);
  // Both the canvas and the window are filtered; eventFilter decides which of them handles a given
  // key.
  installEventFilter(this);
}

TPreviewWindow::~TPreviewWindow() {
  // A window open at the end stores its placement as on closing.
  if (isVisible()) {
    // FormClose runs before hide, matching the order of a normal close.
    preview_->FormClose();
    hide();
  }
  // The filters go before preview_ is reset, because eventFilter dereferences preview_.
  removeEventFilter(this);
  canvas_->removeEventFilter(this);
  preview_.reset();
}

QAction* TPreviewWindow::AddAction(QWidget* owner, TMenuItem& item) {
  auto* action = new QAction(ToQString(item.ShownCaption()), owner);
  action->setEnabled(item.Enabled);
  // The action is keyed by the item's address, and the lambda keeps a raw pointer, so the item
  // must stay alive while the action can still be triggered.
  actions_[&item] = action;
  TMenuItem* target = &item;
  connect(action, &QAction::triggered, this, [target] { target->Click(); });
  return action;
}

void TPreviewWindow::FillMenu(QMenu* menu, TMenuItem& item) {
  // A submenu's own action is recorded too, so MenuChanged can update the submenu's caption.
  actions_[&item] = menu->menuAction();
  for (int i = 0; i < item.Count(); ++i) {
    TMenuItem& child = *item.Items(i);
    if (child.IsSeparator())
      menu->addSeparator();
    else if (child.Count() > 0)
      FillMenu(menu->addMenu(ToQString(child.Caption)), child);
    else
      menu->addAction(AddAction(menu, child));
  }
}

QAction* TPreviewWindow::ActionOf(const std::string& name) const {
  const TMenuItem* item = preview_->Menu().Find(name);
  if (!item) return nullptr;
  auto it = actions_.find(item);
  // QPointer yields null once Qt has deleted the action.
  return it != actions_.end() ? it->second.data() : nullptr;
}

void TPreviewWindow::MenuChanged(TMenuItem& item) {
  if (auto it = actions_.find(&item); it != actions_.end() && it->second) {
    it->second->setText(ToQString(item.ShownCaption()));
    it->second->setEnabled(item.Enabled);
  }
}

// ---- IPreviewWindow ----

void TPreviewWindow::Invalidate() {
  canvas_->update();
}

void TPreviewWindow::Show() {
  show();
  raise();
  activateWindow();
  canvas_->setFocus();
}

void TPreviewWindow::Hide() {
  hide();
}

void TPreviewWindow::BringToFront() {
  canvas_->update();
  raise();
  activateWindow();
}

void TPreviewWindow::Close() {
  close();
}

void TPreviewWindow::Place(int left, int top, int size) {
  // Both coordinates must be non-zero: a stored placement such as (0, 150) does not move the
  // window.
  if (left != 0 && top != 0) {
    move(left, top);
    placed_ = true;
  }
  // An unknown preset leaves the size unchanged; otherwise the canvas and control take the new
  // size together, and adjustSize fits the window around them.
  if (int w = 0, h = 0; PreviewPresetSize(size, w, h)) {
    canvas_->SetPresetSize(w, h);
    control_.Resize(w, h);
    adjustSize();
  }
  // Without a stored placement the first showing goes by its size onto the main window's map;
  // later ones keep where the window was.
  if (!placed_ && mainWindow_) {
    // The flag is set first, so later calls never move the window to the default corner again.
    placed_ = true;
    PlaceInMapCorner(*this, *mainWindow_, TMapCorner::BottomLeft);
  }
}

void TPreviewWindow::GetPlacement(int& left, int& top, int& size) const {
  left = x();
  top = y();
  // The stored size is the preset derived from the canvas width, not the pixel size itself.
  size = PreviewPresetOf(canvas_->width());
}

void TPreviewWindow::SetStayOnTop(bool on) {
  mox::SetStayOnTop(*this, on);
}

bool TPreviewWindow::IsStayOnTop() const {
  return mox::IsStayOnTop(*this);
}

void TPreviewWindow::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

// ---- events ----

void TPreviewWindow::PaintCanvas(QPainter& painter) {
  // Without a renderer there is no back-end picture, so the area is filled black instead.
  if (preview_->Renderer) preview_->Renderer->HandlePaint();
  preview_->FormPaint();
  if (preview_->Renderer)
    painter.drawImage(0, 0, control_.Image());
  else
    painter.fillRect(canvas_->rect(), Qt::black);
}

void TPreviewWindow::CanvasResized(int width, int height) {
  // An unchanged size returns early, which avoids a redundant FormResize.
  if (width == control_.ClientWidth() && height == control_.ClientHeight()) return;
  control_.Resize(width, height);
  // preview_ is made after the canvas; the first layout may size the canvas before.
  if (preview_) preview_->FormResize(width, height);
}

bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  // A key the canvas leaves travels on to the window: it is taken once, by its first receiver.
  QWidget* focus = QApplication::focusWidget();
  // A key pressed on the focused canvas reaches the canvas filter and then travels on to the
  // window. The window filter handles it only when the focus is elsewhere, so each key is handled
  // exactly once.
  const bool first = watched == canvas_ || (watched == this && focus != canvas_);
  if (!first) return QWidget::eventFilter(watched, event);
  uint16_t key = 0;
  TShiftState shift = 0;
  // A key that cannot be translated is left to Qt's normal handling.
  if (!TranslateKeyEvent(*static_cast<QKeyEvent*>(event), key, shift,
                         QGuiApplication::mouseButtons()))
    return false;
  preview_->FormKeyDown(key, shift);
  // The event stops here only when key is 0 after FormKeyDown.
  return key == 0;
}

void TPreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window system's own showing (a restore from the task bar) keeps the scene.
  if (!event->spontaneous()) preview_->FormShow();
}

void TPreviewWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Spontaneous hides, such as minimizing, are skipped, the same way spontaneous shows are.
  if (!event->spontaneous()) preview_->FormHide();
}

void TPreviewWindow::closeEvent(QCloseEvent* event) {
  // Closing is always accepted once the logic has run its close handling.
  preview_->FormClose();
  event->accept();
}

void TPreviewWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The logic is told whether the window is now the active one.
  if (event->type() == QEvent::ActivationChange) preview_->FormActivate(isActiveWindow());
}

} // namespace mox
