#pragma once
// Window placement kept in settings: saving and restoring a window's position and size, its
// stay-on-top style, and the size presets of the 3D preview window.

#include "level/resources/Settings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QShowEvent;
class QWidget;

namespace mox {

// Stores the window's left and top, and its width and height only when its client area is
// larger than 15 x 15 pixels (so a minimized window does not overwrite the saved size).
void GetFormPos(const QWidget& form, TFormPos& pos);
// Does nothing when left or top is 0 (no placement saved yet); otherwise moves the window, and
// sizes it when width and height are both at least 32.
void SetFormPos(QWidget& form, const TFormPos& pos);

// Default places of tool windows that have no placement of their own yet. All rectangles are in
// screen coordinates: the main window's frame, its map area (below its menu bar and tool bar,
// above its status bar), the free area of the screen (without task bars), and the frame size of
// the tool window. A tool window so placed starts no higher than the top of the map, so it never
// covers the menu bar or the edit-mode buttons above it.
enum class TMapCorner { TopLeft, TopRight, BottomRight, BottomLeft };
// The window's frame in that corner of the map, kept within the free area as far as its size
// allows (never above the map's top).
QPoint MapCornerPlace(TMapCorner corner, const QRect& map, const QRect& free, const QSize& size);
// Beside the main window's right edge, level with the map's top, when the free area has room
// there; else in the map's top right corner.
QPoint BesideMainWindowPlace(const QRect& mainFrame, const QRect& map, const QRect& free,
                             const QSize& size);
// The same for a window and the main window it belongs to: the map is the central widget of a
// main window (its whole client area otherwise), the free area that of the main window's screen.
// The window is moved at once and again when the events queued meanwhile have run (a main window
// shown for the first time may still move its map then), unless it was moved in between.
void PlaceInMapCorner(QWidget& form, const QWidget& mainWindow, TMapCorner corner);
void PlaceBesideMainWindow(QWidget& form, const QWidget& mainWindow);
// For a tool window's show event: at its first showing by the program (not a restore by the
// window system) while `placed` is false (no stored placement was applied), the window goes in
// that corner of the map, or beside the main window, of the main window its parent belongs to;
// `placed` is then set.
void PlaceAtFirstShowing(QWidget& form, const QShowEvent& event, bool& placed, TMapCorner corner);
void PlaceBesideAtFirstShowing(QWidget& form, const QShowEvent& event, bool& placed);

// A place on the map for a window of that frame size that covers none of the other frames: the
// first of the map's corners (bottom left, bottom right, top right, top left) and of the places
// beside each other frame (right of it, left of it, below it, above it) that lies within the map
// and the free area and covers none; when every one covers some, the one that covers the least.
QPoint ClearPlace(const QRect& map, const QRect& free, const QSize& size,
                  const std::vector<QRect>& others);
// The frames of the program's other visible windows: every visible top-level window but the form
// and the main window.
std::vector<QRect> OtherWindowFrames(const QWidget& form, const QWidget& mainWindow);
// Whether the form's frame covers one of those windows.
bool CoversOtherWindows(const QWidget& form, const QWidget& mainWindow);
// Moves the form to the clear place on the main window's map, now and again when the events
// queued meanwhile have run (unless it was moved in between).
void PlaceClearOfOtherWindows(QWidget& form, const QWidget& mainWindow);

bool IsStayOnTop(const QWidget& form);
// Sets or clears the stay-on-top style; a visible window is shown again, as changing the style
// hides it.
void SetStayOnTop(QWidget& form, bool on);

// The client size of a 3D preview size preset: 0 320x240, 1 400x300, 2 512x384, 3 640x480,
// 4 800x600, 5 1024x768; false for another preset.
bool PreviewPresetSize(int size, int& width, int& height);
// The preset a client width is nearest below: under 360 0, under 458 1, under 576 2, under 720
// 3, under 912 4, else 5.
int PreviewPresetOf(int clientWidth);

// Moves the 3D preview to (left, top) when both are non-zero, then sizes its client area by the
// preset: 0 320x240, 1 400x300, 2 512x384, 3 640x480, 4 800x600, 5 1024x768; another preset
// keeps the size.
void SetPreviewWindow(QWidget& window, int left, int top, int size);
// The preview's left and top, and the preset its client width is nearest below: under 360 0,
// under 458 1, under 576 2, under 720 3, under 912 4, else 5.
void GetPreviewWindow(const QWidget& window, int& left, int& top, int& size);

} // namespace mox
