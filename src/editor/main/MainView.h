#pragma once
// The main window as its logic (TMoxMain) reaches it: redraw, caption, status panels, the menu
// tree, input boxes, the mouse position, the cursor shape, placement, the other windows, and
// starting programs and help files. Message boxes go through MsgBox of the message log. The Qt
// main window implements it; tests use a recording fake.

#include "level/resources/Settings.h"

#include <string>
#include <utility>
#include <vector>

namespace mox {

class TMenuItem;

// The status panels of the main window.
enum class TMainPanel { PXYZ, PMsg, PMsel, PNProjType };

// The other windows that the main window's commands show.
enum class TMoxWindow {
  Messages,
  Progress,
  ToolWindow,
  PlacedCogs,
  ItemEditor,
  MapSettings,
  Preview3D,
  Options,
  LevelHeader,
  EpisodeEditor,
  TemplateCreator,
  ConsistencyCheck,
  FindSectors,
  FindSurfaces,
  FindThings,
  About
};

// Cursor shapes of the map: the arrow, the drawn saber of the cleave mode and the platform's
// drag cursor of a drag.
enum TMapCursor : int { crMapDefault = 0, crSaber = 1, crMapDrag = 2 };

class IMainView {
public:
  virtual ~IMainView() = default;
  // Schedules a paint of the map (FormPaint); any number of calls before it gives one paint.
  virtual void Invalidate() = 0;
  // Schedules a paint of the markers over the map (MapOverlay) on the map image drawn last; a
  // view without such an image paints the map again.
  virtual void InvalidateOverlay() { Invalidate(); }
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetPanelText(TMainPanel panel, const std::string& text) = 0;
  virtual std::string PanelText(TMainPanel panel) const = 0;
  virtual void SetPanelHint(TMainPanel panel, const std::string& hint) = 0;
  // The menu bar's tree was built anew (at creation).
  virtual void MenuBuilt(TMenuItem& root) = 0;
  // The item's caption, shortcut, state or children changed: shows it again with its children.
  virtual void MenuChanged(TMenuItem& item) = 0;
  // A modal input box; false when cancelled. value holds the default and receives the text.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) = 0;
  // The mouse position in the map's client area.
  virtual void GetCursorClientPos(int& x, int& y) const = 0;
  virtual void ClientSize(int& width, int& height) const = 0;
  virtual void SetMapCursor(int cursor) = 0;
  // Window placement in the settings' form (SetFormPos, GetFormPos).
  virtual void SetPlacement(const TFormPos& pos) = 0;
  virtual void GetPlacement(TFormPos& pos) const = 0;
  virtual bool IsMaximized() const = 0;
  virtual void Maximize() = 0;
  // Whether that window exists in this program, and showing it (false when it does not).
  virtual bool HasWindow(TMoxWindow window) const = 0;
  virtual bool ShowWindow(TMoxWindow window) = 0;
  // Starts a program with the argument list (no shell); empty on success, else the system's
  // reason. The environment's variables are set for the program on top of the editor's own; an
  // empty value removes one.
  virtual std::string
  StartProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& environment = {}) = 0;
  // Opens a help file at a context with the system's viewer; reports failures itself.
  virtual void OpenHelp(const std::string& file, int context) = 0;
  // Ends the program without asking.
  virtual void Quit() = 0;
};

} // namespace mox
