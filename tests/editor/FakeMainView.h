/*
 * Implements the main window and the 3D preview as recorders: each call stores its arguments in
 * public fields the test reads afterwards, and the few calls that answer take their answer from
 * fields the test sets first (windows, showResult, startError, cursorX/Y, maximized). Both classes
 * can push onto one shared log, so a test sees the order of invalidations and preview notices
 * across the two. Invalidate only marks a paint as pending, and the test calls ProcessPaint to
 * have TMoxMain::FormPaint run.
 */
#pragma once
// A recording main-window view and 3D preview for the headless tests of the window logic. Like
// the platform, it coalesces invalidations: any number before a paint gives one paint.

#include "editor/main/MainView.h"
#include "editor/main/MenuTree.h"
#include "editor/main/MoxMain.h"
#include "editor/main/PreviewLink.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mox {

class TFakeMainView : public IMainView {
public:
  std::vector<std::string>* log = nullptr; // shared event log, when set
  int invalidates = 0;
  // Set by Invalidate and cleared by ProcessPaint, while invalidates counts every call: three
  // Invalidate calls and then ProcessPaint give invalidates 3 and one FormPaint, and a second
  // ProcessPaint returns false.
  bool paintPending = false;
  std::string caption;
  std::map<TMainPanel, std::string> panels;
  std::map<TMainPanel, std::string> hints;
  int menuBuilt = 0;
  std::vector<std::string> menuChanged;
  TFormPos placement;
  bool placed = false;
  bool maximized = false;
  std::set<TMoxWindow> windows;
  std::vector<TMoxWindow> shown;
  // ShowWindow answers true only for a window listed in `windows` while this is true.
  bool showResult = true;
  std::function<void(TMoxWindow)> onShow; // what a shown dialog does, when set
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::vector<std::vector<std::pair<std::string, std::string>>> startedEnvironments;
  std::string startError;
  std::vector<std::pair<std::string, int>> helps;
  int quits = 0;
  int cursorX = 0, cursorY = 0; // the mouse in the map's client area

  // Runs the paint the platform would run for the pending invalidation; true when there was one.
  bool ProcessPaint(TMoxMain& main) {
    if (!paintPending) return false;
    // Cleared before FormPaint runs, so an Invalidate made during the paint leaves a new paint
    // pending for the next ProcessPaint.
    paintPending = false;
    main.FormPaint();
    return true;
  }

  void Invalidate() override {
    ++invalidates;
    paintPending = true;
    Log("Invalidate");
  }
  void SetCaption(const std::string& c) override { caption = c; }
  void SetPanelText(TMainPanel panel, const std::string& text) override { panels[panel] = text; }
  std::string PanelText(TMainPanel panel) const override {
    auto it = panels.find(panel);
    return it == panels.end() ? std::string() : it->second;
  }
  void SetPanelHint(TMainPanel panel, const std::string& hint) override { hints[panel] = hint; }
  void MenuBuilt(TMenuItem&) override { ++menuBuilt; }
  void MenuChanged(TMenuItem& item) override { menuChanged.push_back(item.Name); }
  // Always answers as a cancelled prompt and leaves the value untouched.
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void GetCursorClientPos(int& x, int& y) const override {
    x = cursorX;
    y = cursorY;
  }
  // A fixed 640 × 480 client area, whatever the placement or maximized state.
  void ClientSize(int& w, int& h) const override { w = 640, h = 480; }
  void SetMapCursor(int) override {}
  void SetPlacement(const TFormPos& pos) override {
    placement = pos;
    placed = true;
  }
  // Gives back the last SetPlacement, or a default TFormPos before any.
  void GetPlacement(TFormPos& pos) const override { pos = placement; }
  bool IsMaximized() const override { return maximized; }
  void Maximize() override { maximized = true; }
  bool HasWindow(TMoxWindow w) const override { return windows.count(w) != 0; }
  // Every request is recorded, even for a window that is not listed; onShow runs before the answer
  // is computed, so it can change windows or showResult for this very call.
  bool ShowWindow(TMoxWindow w) override {
    shown.push_back(w);
    if (onShow) onShow(w);
    return windows.count(w) != 0 && showResult;
  }
  std::string
  StartProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& environment) override {
    // Recorded whatever startError holds, so a failed start still shows up in started.
    started.emplace_back(program, args);
    startedEnvironments.push_back(environment);
    return startError;
  }
  void OpenHelp(const std::string& file, int context) override {
    helps.emplace_back(file, context);
  }
  void Quit() override { ++quits; }

private:
  void Log(const std::string& s) {
    if (log) log->push_back(s);
  }
};

class TFakePreview : public IPreview3D {
public:
  std::vector<std::string>* log = nullptr;
  int reloads = 0;
  int shows = 0;
  std::vector<double> camera;

  void SectorChanged(TJKSector*) override { Log("P.SectorChanged"); }
  void SectorAdded(TJKSector*) override { Log("P.SectorAdded"); }
  void SectorDeleted(TJKSector*) override { Log("P.SectorDeleted"); }
  void ThingChanged(TThing*) override { Log("P.ThingChanged"); }
  void ThingAdded(TThing*) override { Log("P.ThingAdded"); }
  void ThingDeleted(TThing*) override { Log("P.ThingDeleted"); }
  void ReloadLevel() override {
    ++reloads;
    Log("P.ReloadLevel");
  }
  void SetCamera(double x, double y, double z, double pch, double yaw) override {
    camera = {x, y, z, pch, yaw};
  }
  // Always yields zeros: values given to SetCamera are kept in camera but never read back.
  void GetCamera(double& x, double& y, double& z, double& pch, double& yaw) override {
    x = y = z = pch = yaw = 0;
  }
  void ShowPreview() override { ++shows; }
  // Visible and active from the first ShowPreview on; nothing lowers shows again.
  bool IsVisible() override { return shows > 0; }
  bool IsActive() override { return shows > 0; }

private:
  void Log(const std::string& s) {
    if (log) log->push_back(s);
  }
};

} // namespace mox
