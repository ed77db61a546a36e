/*
 * TConsistencyForm is the Qt window over a TConsistency: a list of finding lines and a row of
 * buttons. Recheck and Check Resources run the logic on the current Level. ShowLines then rebuilds
 * the list widget and selects the first line, and through ErrorsClick that selection decides
 * whether Go to is enabled. Attach wires the main window's two commands to this form and points Go
 * to at the main window's Goto operations.
 */
#include "windows/consistency/ConsistencyWindow.h"

#include "editor/main/MoxMain.h"
#include "level/model/Level.h"
#include "platform/QtText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace mox {

// Qt::Window gives the dialog its own top-level window.
TConsistencyForm::TConsistencyForm(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("Consistency");
  setWindowTitle("Consistency Checker");
  resize(480, 300);

  Errors = new QListWidget(this);
  Errors->setObjectName("Errors");
  Errors->setSelectionMode(QAbstractItemView::SingleSelection);

  SBHelp = new QToolButton(this);
  SBHelp->setObjectName("SBHelp");
  SBHelp->setText("?");
  SBHelp->setToolTip("Help");
  BNClose = new QPushButton("&Close", this);
  BNClose->setObjectName("BNClose");
  BNGoto = new QPushButton("&Go to", this);
  BNGoto->setObjectName("BNGoto");
  // Go to stays disabled until a selected line names an item.
  BNGoto->setDefault(true);
  BNGoto->setEnabled(false);
  BNCheck = new QPushButton("&Recheck", this);
  BNCheck->setObjectName("BNCheck");
  BNOptions = new QPushButton("&Options...", this);
  BNOptions->setObjectName("BNOptions");
  BNCheckRes = new QPushButton("Check &Resources", this);
  BNCheckRes->setObjectName("BNCheckRes");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SBHelp);
  buttons->addStretch(1);
  for (QPushButton* b : {BNClose, BNGoto, BNCheck, BNOptions, BNCheckRes})
    buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(Errors, 1);
  layout->addLayout(buttons);

  // Every change of the selected row re-decides whether Go to is enabled.
  connect(Errors, &QListWidget::currentRowChanged, this, &TConsistencyForm::ErrorsClick);
  // A double click, or Enter, on a line is Go to.
  connect(Errors, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The activated item is made current before Go to, because BNGotoClick reads currentRow.
    Errors->setCurrentItem(item);
    BNGotoClick();
  });
  connect(BNGoto, &QPushButton::clicked, this, &TConsistencyForm::BNGotoClick);
  connect(BNClose, &QPushButton::clicked, this, &TConsistencyForm::BNCloseClick);
  connect(BNCheck, &QPushButton::clicked, this, &TConsistencyForm::Check);
  connect(BNCheckRes, &QPushButton::clicked, this, &TConsistencyForm::CheckResources);
  // A level replaced under the list takes its lines, and Go to, with it.
  logic_.OnLevelCleared = [this] { ShowLines(); };
}

// These lambdas hold a reference to main, so main must outlive the Goto targets and the installed
// commands.
void TConsistencyForm::Attach(TMoxMain& main) {
  TConsistencyGoto target;
  target.GotoSector = [&main](int sc) { main.GotoSector(sc); };
  target.GotoSurface = [&main](int sc, int sf) { main.GotoSurface(sc, sf); };
  target.GotoThing = [&main](int th) { main.GotoThing(th); };
  target.GotoCog = [&main](int cog) {
    main.Parts.GotoCog(cog);
  };
  SetGotoTarget(std::move(target));
  main.Parts.ConsistencyCheck = [this] { Check(); };
  main.Parts.CheckResources = [this] { CheckResources(); };
  main.UpdateMenuStates();
}

// The window is centred only the first time it is shown, and later it reappears wherever the user
// left it. For a 480x300 window, rect().center() is (239,149), so on an available area of
// 1920x1040 at the origin, whose centre is (959,519), it moves to (720,370).
void TConsistencyForm::ShowCentred() {
  if (!placed_) {
    placed_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
}

void TConsistencyForm::Check() {
  ShowCentred();
  // Clearing here as well means that with no Level the list shows nothing instead of old lines.
  logic_.ClearErrors();
  if (Level) logic_.Check(*Level);
  ShowLines();
}

void TConsistencyForm::CheckResources() {
  ShowCentred();
  logic_.ClearErrors();
  // What was found before a check failed is still listed and selected.
  try {
    if (Level) logic_.CheckResources(*Level, GameResourceLookup());
  } catch (...) {
    ShowLines();
    throw;
  }
  ShowLines();
}

// ErrorsClick is called even when the list is empty, because setCurrentRow is skipped then and Go
// to must still be disabled.
void TConsistencyForm::ShowLines() {
  Errors->clear();
  for (int i = 0; i < logic_.Count(); ++i)
    Errors->addItem(ToQString(logic_.Line(i).Text));
  if (Errors->count() > 0) Errors->setCurrentRow(0);
  ErrorsClick();
}

void TConsistencyForm::ErrorsClick() {
  BNGoto->setEnabled(logic_.HasItem(Errors->currentRow()));
}

void TConsistencyForm::BNGotoClick() {
  // Go to does nothing when there is no level.
  if (Level) logic_.Goto(Errors->currentRow(), *Level, target_);
}

void TConsistencyForm::BNCloseClick() {
  // The window is hidden, not destroyed, so its lines are still there when it is shown again.
  hide();
}

// Enter on a current line is consumed here, because the list already activated it; other keys,
// Escape among them, go on to QDialog.
void TConsistencyForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && focusWidget() == Errors && Errors->currentItem()) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

} // namespace mox
