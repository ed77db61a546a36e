#include "windows/FormPos.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace mox {

namespace {

// The map area of a main window in screen coordinates.
QRect MapAreaOf(const QWidget& mainWindow) {
  // A main window not shown yet has not laid out its map: its client area stands for it.
  if (!mainWindow.isVisible()) return mainWindow.geometry();
  const auto* main = qobject_cast<const QMainWindow*>(&mainWindow);
  const QWidget* map = main && main->centralWidget() ? main->centralWidget() : &mainWindow;
  return QRect(map->mapToGlobal(QPoint(0, 0)), map->size());
}

QRect FreeAreaOf(const QWidget& mainWindow) {
  const QScreen* screen = mainWindow.screen();
  return screen ? screen->availableGeometry() : mainWindow.frameGeometry();
}

// A top within the free area where the size allows, never above `lowest` (the map's top).
int KeepTop(int top, int lowest, const QRect& free, int height) {
  top = std::min(top, free.bottom() + 1 - height);
  return std::max({top, lowest, free.top()});
}

// Runs the action once when the watched window is next shown, after the events its showing
// queues; it goes with the window it belongs to.
class TWhenShown : public QObject {
public:
  TWhenShown(QObject& owner, const QWidget& watched, std::function<void()> action)
      : QObject(&owner), action_(std::move(action)) {
    // Watching its events changes nothing of the window.
    const_cast<QWidget&>(watched).installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), std::move(action_));
      deleteLater();
    }
    return false;
  }

private:
  std::function<void()> action_;
};

// Moves the form by the rule now, and once more when the events queued meanwhile have run: a
// main window still being shown for the first time may yet move its map (by its frame, or its
// layout), and the form follows unless it was moved in between. A main window not shown yet
// (a form that comes up before it, as the Messages window with a warning of the start-up) has
// no map laid out: the second move waits for its showing.
template <class Rule> void PlaceNowAndSettled(QWidget& form, const QWidget& mainWindow, Rule rule) {
  form.move(rule(form, mainWindow));
  const QPoint placed = form.pos();
  const QPointer<const QWidget> main(&mainWindow);
  auto again = [&form, main, rule, placed] {
    if (main && form.pos() == placed) form.move(rule(form, *main));
  };
  if (mainWindow.isVisible())
    QTimer::singleShot(0, &form, again);
  else
    new TWhenShown(form, mainWindow, again);
}

// The main window of a tool window that has not been placed at its first showing, or none.
const QWidget* MainWindowToPlaceOn(const QWidget& form, const QShowEvent& event, bool& placed) {
  if (placed || event.spontaneous()) return nullptr;
  placed = true;
  return form.parentWidget() ? form.parentWidget()->window() : nullptr;
}

} // namespace

QPoint MapCornerPlace(TMapCorner corner, const QRect& map, const QRect& free, const QSize& size) {
  const QRect room = map.intersected(free).isEmpty() ? free : map.intersected(free);
  const bool atLeft = corner == TMapCorner::TopLeft || corner == TMapCorner::BottomLeft;
  const bool atTop = corner == TMapCorner::TopLeft || corner == TMapCorner::TopRight;
  const int left = atLeft ? room.left() : room.right() + 1 - size.width();
  const int top = atTop ? room.top() : room.bottom() + 1 - size.height();
  return {std::max(left, free.left()), KeepTop(top, room.top(), free, size.height())};
}

QPoint BesideMainWindowPlace(const QRect& mainFrame, const QRect& map, const QRect& free,
                             const QSize& size) {
  const int left = mainFrame.right() + 1;
  if (left + size.width() > free.right() + 1)
    return MapCornerPlace(TMapCorner::TopRight, map, free, size);
  // Beside the main window nothing of it is covered, so only the free area bounds the top.
  return {left, KeepTop(map.top(), free.top(), free, size.height())};
}

void PlaceInMapCorner(QWidget& form, const QWidget& mainWindow, TMapCorner corner) {
  PlaceNowAndSettled(form, mainWindow, [corner](const QWidget& f, const QWidget& main) {
    return MapCornerPlace(corner, MapAreaOf(main), FreeAreaOf(main), f.frameGeometry().size());
  });
}

void PlaceBesideMainWindow(QWidget& form, const QWidget& mainWindow) {
  PlaceNowAndSettled(form, mainWindow, [](const QWidget& f, const QWidget& main) {
    return BesideMainWindowPlace(main.frameGeometry(), MapAreaOf(main), FreeAreaOf(main),
                                 f.frameGeometry().size());
  });
}

QPoint ClearPlace(const QRect& map, const QRect& free, const QSize& size,
                  const std::vector<QRect>& others) {
  const QRect room = map.intersected(free).isEmpty() ? free : map.intersected(free);
  std::vector<QPoint> places;
  for (TMapCorner corner :
       {TMapCorner::BottomLeft, TMapCorner::BottomRight, TMapCorner::TopRight, TMapCorner::TopLeft})
    places.push_back(MapCornerPlace(corner, map, free, size));
  for (const QRect& o : others) {
    places.emplace_back(o.right() + 1, o.top());
    places.emplace_back(o.left() - size.width(), o.top());
    places.emplace_back(o.left(), o.bottom() + 1);
    places.emplace_back(o.left(), o.top() - size.height());
  }
  const auto covered = [&](const QPoint& at) {
    const QRect frame(at, size);
    long long area = 0;
    for (const QRect& o : others) {
      const QRect both = frame.intersected(o);
      if (!both.isEmpty()) area += static_cast<long long>(both.width()) * both.height();
    }
    return area;
  };
  QPoint best = places.front();
  long long least = covered(best);
  for (const QPoint& at : places) {
    // A place beside another window counts only where the whole window lies on the map.
    if (!room.contains(QRect(at, size))) continue;
    const long long area = covered(at);
    if (area == 0) return at;
    if (area < least) {
      least = area;
      best = at;
    }
  }
  return best;
}

std::vector<QRect> OtherWindowFrames(const QWidget& form, const QWidget& mainWindow) {
  std::vector<QRect> frames;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &form || w == &mainWindow || !w->isVisible() || w->isMinimized()) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    frames.push_back(w->frameGeometry());
  }
  return frames;
}

bool CoversOtherWindows(const QWidget& form, const QWidget& mainWindow) {
  const QRect frame = form.frameGeometry();
  for (const QRect& o : OtherWindowFrames(form, mainWindow))
    if (frame.intersects(o)) return true;
  return false;
}

void PlaceClearOfOtherWindows(QWidget& form, const QWidget& mainWindow) {
  PlaceNowAndSettled(form, mainWindow, [](const QWidget& f, const QWidget& main) {
    return ClearPlace(MapAreaOf(main), FreeAreaOf(main), f.frameGeometry().size(),
                      OtherWindowFrames(f, main));
  });
}

void GetFormPos(const QWidget& form, TFormPos& pos) {
  pos.Left = form.x();
  pos.Top = form.y();
  if (form.width() > 15 && form.height() > 15) {
    pos.Width = form.width();
    pos.Height = form.height();
  }
}

void SetFormPos(QWidget& form, const TFormPos& pos) {
  if (pos.Left == 0 || pos.Top == 0) return;
  form.move(pos.Left, pos.Top);
  if (pos.Width >= 32 && pos.Height >= 32) form.resize(pos.Width, pos.Height);
}

void PlaceAtFirstShowing(QWidget& form, const QShowEvent& event, bool& placed, TMapCorner corner) {
  if (const QWidget* main = MainWindowToPlaceOn(form, event, placed))
    PlaceInMapCorner(form, *main, corner);
}

void PlaceBesideAtFirstShowing(QWidget& form, const QShowEvent& event, bool& placed) {
  if (const QWidget* main = MainWindowToPlaceOn(form, event, placed))
    PlaceBesideMainWindow(form, *main);
}

bool IsStayOnTop(const QWidget& form) {
  return form.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetStayOnTop(QWidget& form, bool on) {
  if (IsStayOnTop(form) == on) return;
  const bool visible = form.isVisible();
  form.setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) form.show();
}

bool PreviewPresetSize(int size, int& width, int& height) {
  static const int sizes[6][2] = {{320, 240}, {400, 300}, {512, 384},
                                  {640, 480}, {800, 600}, {1024, 768}};
  if (size < 0 || size >= 6) return false;
  width = sizes[size][0];
  height = sizes[size][1];
  return true;
}

int PreviewPresetOf(int clientWidth) {
  if (clientWidth < 360) return 0;
  if (clientWidth < 458) return 1;
  if (clientWidth < 576) return 2;
  if (clientWidth < 720) return 3;
  if (clientWidth < 912) return 4;
  return 5;
}

void SetPreviewWindow(QWidget& window, int left, int top, int size) {
  if (left != 0 && top != 0) window.move(left, top);
  int w = 0, h = 0;
  if (PreviewPresetSize(size, w, h)) window.resize(w, h);
}

void GetPreviewWindow(const QWidget& window, int& left, int& top, int& size) {
  left = window.x();
  top = window.y();
  size = PreviewPresetOf(window.width());
}

} // namespace mox
