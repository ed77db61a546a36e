#pragma once
// The edit-mode buttons of the main window's tool bar: one per edit mode (sector, surface,
// vertex, thing, edge, light, frame), exactly one of them down. A click changes the mode through
// the main window's logic, which then sets the buttons again.

#include <QToolBar>

#include <array>

class QAction;

namespace mox {

class TMoxMain;

class TModeButtons : public QToolBar {
  Q_OBJECT
public:
  TModeButtons(QWidget* parent, TMoxMain& main);

  // Exactly the button of that mode is down; a value outside the modes changes nothing.
  void SetMode(int mode);
  // The button of a mode (its action, named BNSC, BNSF, BNVX, BNTH, BNED, BNLT or BNFR).
  QAction* Button(int mode) const;

private:
  std::array<QAction*, 7> buttons_{};
};

} // namespace mox
