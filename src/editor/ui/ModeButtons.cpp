/*
 * Builds an exclusive group of seven checkable tool-bar actions from a table, one per edit mode. A
 * click passes the action's mode index to the main logic, and SetMode checks a button from the
 * logic's side.
 */
#include "editor/ui/ModeButtons.h"

#include "editor/main/MoxMain.h"

#include <QAction>
#include <QActionGroup>

namespace mox {

namespace {

// One table row: the action's object name, its button text and its tool tip.
struct TModeButton {
  const char* Name;
  const char* Caption;
  const char* Hint;
};

// In the order of the edit modes' values; the hints name the mode keys.
constexpr TModeButton kButtons[7] = {
    {"BNSC", "Sectors", "Sector mode (S)"},
    {"BNSF", "Surfaces", "Surface mode (F)"},
    {"BNVX", "Vertices", "Vertex mode (V)"},
    {"BNTH", "Things", "Thing mode (T)"},
    {"BNED", "Edges", "Edge mode (E)"},
    {"BNLT", "Lights", "Light mode (L)"},
    {"BNFR", "Frames", "Thing frame mode (Shift+T)"},
};

} // namespace

TModeButtons::TModeButtons(QWidget* parent, TMoxMain& main) : QToolBar("Edit modes", parent) {
  setObjectName("ModeButtons");
  setMovable(false);
  setFocusPolicy(Qt::NoFocus);
  auto* group = new QActionGroup(this);
  // Checking one action unchecks the one that was down.
  group->setExclusive(true);
  for (int mode = 0; mode < 7; ++mode) {
    QAction* a = addAction(kButtons[mode].Caption);
    a->setObjectName(kButtons[mode].Name);
    a->setToolTip(kButtons[mode].Hint);
    a->setCheckable(true);
    group->addAction(a);
    // The buttons share one handler: the mode of the button clicked.
    connect(a, &QAction::triggered, this, [&main, mode] { main.SetMapMode(mode); });
    // Kept by mode index so that SetMode and Button reach an action directly.
    buttons_[static_cast<size_t>(mode)] = a;
  }
  // The first table entry, index 0, starts out down.
  buttons_[0]->setChecked(true);
}

void TModeButtons::SetMode(int mode) {
  if (QAction* a = Button(mode)) a->setChecked(true);
}

QAction* TModeButtons::Button(int mode) const {
  // A mode outside 0..6 gives null, which SetMode treats as no change.
  return mode >= 0 && mode < 7 ? buttons_[static_cast<size_t>(mode)] : nullptr;
}

} // namespace mox
