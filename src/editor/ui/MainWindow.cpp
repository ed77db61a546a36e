#include "editor/ui/MainWindow.h"
#include "editor/ui/MapDrawingHost.h"

#include "editor/main/MenuTree.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/KeyTranslate.h"
#include "editor/ui/MapCursor.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/ModeButtons.h"
#include "editor/ui/MoxApplication.h"
#include "editor/ui/PanelLabel.h"
#include "editor/ui/QtClipboard.h"
#include "editor/ui/SelectionViewUI.h"
#include "platform/Help.h"
#include "platform/QtText.h"
#include "platform/ShellOpen.h"
#include "windows/FormPos.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace mox {

namespace {

bool TreeHolds(const TMenuItem& root, const TMenuItem* item) {
  if (&root == item) return true;
  for (int i = 0; i < root.Count(); ++i)
    if (TreeHolds(*root.Items(i), item)) return true;
  return false;
}

// A submenu: an item with children, or one that is filled later (no command of its own and
// directly under the menu bar or the Commands menu's Keyboard and the Plugins menu).
bool IsSubmenu(const TMenuItem& item) {
  return item.Count() > 0 || item.Name == "miPlugins" || item.Name == "miKeyboard" ||
         !item.Parent() || !item.Parent()->Parent();
}

// The widest a menu caption is shown, in average characters: a longer one (a plug-in's name)
// is cut short with an ellipsis, so that its menu keeps a width the screen holds.
constexpr int kMenuCaptionChars = 60;

// What a menu entry shows of a caption: the caption itself, or, when its text before the tab
// (the shortcut's text after it stays) is wider than kMenuCaptionChars, that text cut short,
// without a mnemonic. The menu tree keeps the whole caption, by which commands find the item.
QString MenuText(const std::string& caption) {
  const size_t tab = caption.find('\t');
  const QString shown = ToQString(ShownText(caption.substr(0, tab)));
  const QFontMetrics metrics(QApplication::font("QMenu"));
  const int limit = metrics.averageCharWidth() * kMenuCaptionChars;
  if (metrics.horizontalAdvance(shown) <= limit) return ToQString(caption);
  QString text = metrics.elidedText(shown, Qt::ElideRight, limit);
  text.replace('&', "&&");
  return tab == std::string::npos ? text : text + ToQString(caption.substr(tab));
}

} // namespace

TMoxMainWindow::TMoxMainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MoxMain");
  setWindowTitle("Mox");
  resize(800, 600);

  map_ = new TMapWidget(this);
  setCentralWidget(map_);

  PXYZ = new TPanelLabel(this);
  PXYZ->setMinimumWidth(260);
  PMsg = new TPanelLabel(this);
  PMsg->setToolTip("Shows messages and warnings");
  PMsel = new TPanelLabel(this);
  PMsel->setMinimumWidth(28);
  PMsel->setAlignment(Qt::AlignCenter);
  PNProjType = new TPanelLabel(this);
  PNProjType->setMinimumWidth(52);
  PNProjType->setAlignment(Qt::AlignCenter);
  statusBar()->addWidget(PXYZ, 0);
  statusBar()->addWidget(PMsg, 1);
  statusBar()->addPermanentWidget(PMsel, 0);
  statusBar()->addPermanentWidget(PNProjType, 0);
  statusBar()->setSizeGripEnabled(true);

  main_ = std::make_unique<TMoxMain>(*this);
  map_->SetMain(main_.get());
  connect(PMsg, &TPanelLabel::doubleClicked, this, [this] { main_->PMsgDblClick(); });
  connect(PMsel, &TPanelLabel::doubleClicked, this, [this] { main_->PMselDblClick(); });
  // A click on the multiselection panel cycles the multiselection mode.
  connect(PMsel, &TPanelLabel::clicked, this, [this] { main_->PMselClick(); });
  SetStatusPanel(this);

  // The key preview: every key pressed in this window reaches the logic before its controls.
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &TMoxMainWindow::FocusChanged);
  main_->FormCreate();
  main_->InstallMapDrawing(MapDrawingHost(map_->Frame, *map_));
  // The edit-mode buttons on the tool bar.
  modeButtons_ = new TModeButtons(this, *main_);
  addToolBar(Qt::TopToolBarArea, modeButtons_);
  selectionView_ = std::make_unique<TSelectionViewUI>(*main_, modeButtons_);
  main_->InstallSelectionModel(selectionView_.get());
  fileCommands_ = new TFileCommandsUI(this, *main_);
  main_->InstallFileCommands(fileCommands_);
  // The JKL export, packing, game test and 3DO export, with their dialogs on the same view.
  main_->InstallExportCommands();
  connect(PNProjType, &TPanelLabel::doubleClicked, this, [this] { main_->PNProjTypeDblClick(); });

  // The lighting commands of the Tools menu.
  main_->InstallLightingCommands();

  // ---- Clipboard: Edit > Copy and Paste through the system clipboard ----
  clipboard_ = std::make_unique<TQtClipboard>();
  main_->InstallClipboardCommands(clipboard_.get());
  // ---- end of the clipboard ----

  map_->setFocus();
}

TMoxMainWindow::~TMoxMainWindow() {
  qApp->removeEventFilter(this);
  DestroyForm();
  SetStatusPanel(nullptr);
  map_->SetMain(nullptr);
  main_.reset();
}

void TMoxMainWindow::SetWindow(TMoxWindow id, QWidget* window) {
  windows_[id] = window;
  main_->UpdateMenuStates();
}

// ---- Item editor ----

void TMoxMainWindow::SetItemEditor(IItemEditorView* editor) {
  selectionView_->SetItemEditor(editor);
}

// ---- end of the item editor ----

QAction* TMoxMainWindow::ActionOf(const std::string& name) const {
  TMenuItem* item = main_->MenuItem(name);
  if (!item) return nullptr;
  if (auto it = actions_.find(item); it != actions_.end() && it->second) return it->second;
  if (auto it = menus_.find(item); it != menus_.end() && it->second)
    return it->second->menuAction();
  return nullptr;
}

// ---- view ----

void TMoxMainWindow::Invalidate() {
  map_->UpdateMap();
}

void TMoxMainWindow::InvalidateOverlay() {
  map_->UpdateOverlay();
}

void TMoxMainWindow::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
}

TPanelLabel* TMoxMainWindow::Panel(TMainPanel panel) const {
  switch (panel) {
  case TMainPanel::PXYZ:
    return PXYZ;
  case TMainPanel::PMsg:
    return PMsg;
  case TMainPanel::PMsel:
    return PMsel;
  case TMainPanel::PNProjType:
    return PNProjType;
  }
  return PMsg;
}

void TMoxMainWindow::SetPanelText(TMainPanel panel, const std::string& text) {
  Panel(panel)->setText(ToQString(text));
}

std::string TMoxMainWindow::PanelText(TMainPanel panel) const {
  return FromQString(Panel(panel)->text());
}

void TMoxMainWindow::SetPanelHint(TMainPanel panel, const std::string& hint) {
  Panel(panel)->setToolTip(ToQString(hint));
}

void TMoxMainWindow::ShowStatus(const std::string& text, bool warning) {
  // A style sheet set polishes the panel anew even when it is the same: set it only when the
  // colour changes, so that a run of warnings costs one.
  const QString style = warning ? "color: red;" : "";
  if (PMsg->styleSheet() != style) PMsg->setStyleSheet(style);
  PMsg->setText(ToQString(text));
}

void TMoxMainWindow::UpdateAction(QAction* action, TMenuItem& item) {
  action->setText(MenuText(item.ShownCaption()));
  action->setEnabled(item.Enabled);
  action->setCheckable(item.Checked);
  action->setChecked(item.Checked);
  action->setStatusTip(ToQString(item.Hint));
  action->setToolTip(ToQString(item.Hint));
}

void TMoxMainWindow::FillMenu(QMenu* menu, TMenuItem& item) {
  if (auto it = menus_.find(&item); it == menus_.end() || it->second != menu) {
    // The item's popup handler sets its children's states as the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, it = &item] {
      if (!TreeHolds(main_->MainMenu(), it) || !it->OnPopup) return;
      const std::function<void()> popup = it->OnPopup;
      popup();
    });
  }
  menus_[&item] = menu;
  menu->setToolTipsVisible(true);
  for (int i = 0; i < item.Count(); ++i) {
    TMenuItem* child = item.Items(i);
    if (child->IsSeparator()) {
      menu->addSeparator();
    } else if (IsSubmenu(*child)) {
      QMenu* sub = menu->addMenu(MenuText(child->Caption));
      sub->setEnabled(child->Enabled);
      FillMenu(sub, *child);
    } else {
      QAction* action = menu->addAction(QString());
      UpdateAction(action, *child);
      actions_[child] = action;
      connect(action, &QAction::triggered, this, [this, child] {
        // The tree may have been rebuilt since the menu was shown.
        if (TreeHolds(main_->MainMenu(), child)) child->Click();
      });
    }
  }
}

void TMoxMainWindow::MenuBuilt(TMenuItem& root) {
  menuBar()->clear();
  actions_.clear();
  menus_.clear();
  for (int i = 0; i < root.Count(); ++i) {
    TMenuItem* top = root.Items(i);
    QMenu* menu = menuBar()->addMenu(ToQString(top->Caption));
    menu->setEnabled(top->Enabled);
    FillMenu(menu, *top);
  }
}

void TMoxMainWindow::MenuChanged(TMenuItem& item) {
  if (auto it = actions_.find(&item); it != actions_.end() && it->second) {
    UpdateAction(it->second, item);
    return;
  }
  auto it = menus_.find(&item);
  if (it == menus_.end() || !it->second) return;
  QMenu* menu = it->second;
  // The actions go later, as one of them may be the command that asked for the rebuild.
  for (QAction* action : menu->actions()) {
    menu->removeAction(action);
    if (action->menu()) action->menu()->deleteLater();
    if (action->parent() == menu) action->deleteLater();
  }
  menu->setTitle(MenuText(item.Caption));
  menu->setEnabled(item.Enabled);
  FillMenu(menu, item);
}

bool TMoxMainWindow::InputQuery(const std::string& caption, const std::string& prompt,
                                std::string& value) {
  bool ok = false;
  const QString text = QInputDialog::getText(this, ToQString(caption), ToQString(prompt),
                                             QLineEdit::Normal, ToQString(value), &ok);
  if (ok) value = FromQString(text);
  return ok;
}

void TMoxMainWindow::GetCursorClientPos(int& x, int& y) const {
  const QPoint p = map_->mapFromGlobal(QCursor::pos());
  x = p.x();
  y = p.y();
}

void TMoxMainWindow::ClientSize(int& width, int& height) const {
  width = map_->width();
  height = map_->height();
}

void TMoxMainWindow::SetMapCursor(int cursor) {
  if (cursor == crSaber)
    map_->setCursor(SaberCursor());
  else if (cursor == crMapDrag)
    map_->setCursor(Qt::DragMoveCursor);
  else
    map_->unsetCursor();
}

void TMoxMainWindow::SetPlacement(const TFormPos& pos) {
  // A window never placed before (a new user's first start) takes the screen's free area, so
  // that the map's centre is not hidden under the tool windows that open over it.
  if (pos.Width < 32 || pos.Height < 32) {
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    SetFormPos(*this, pos);
    return;
  }
  // A stored size tells that a placement was stored, so one at the screen's left or top edge
  // (0) comes back too.
  move(pos.Left, pos.Top);
  resize(pos.Width, pos.Height);
}

void TMoxMainWindow::GetPlacement(TFormPos& pos) const {
  GetFormPos(*this, pos);
}

bool TMoxMainWindow::IsMaximized() const {
  return isMaximized();
}

void TMoxMainWindow::Maximize() {
  setWindowState(windowState() | Qt::WindowMaximized);
}

bool TMoxMainWindow::HasWindow(TMoxWindow window) const {
  auto it = windows_.find(window);
  return it != windows_.end() && it->second;
}

bool TMoxMainWindow::ShowWindow(TMoxWindow window) {
  if (!HasWindow(window)) return false;
  QWidget* w = windows_[window];
  // Dialogs are modal and report whether they were confirmed; windows are brought up.
  if (auto* dialog = qobject_cast<QDialog*>(w); dialog && window != TMoxWindow::Progress)
    return dialog->exec() == QDialog::Accepted;
  w->show();
  w->raise();
  w->activateWindow();
  return true;
}

std::string
TMoxMainWindow::StartProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& environment) {
  return ShellOpen(program, args, environment);
}

void TMoxMainWindow::OpenHelp(const std::string& file, int context) {
  mox::OpenHelp(file, context);
}

void TMoxMainWindow::Quit() {
  quitting_ = true;
  close();
}

// ---- events ----

bool TMoxMainWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool release = event->type() == QEvent::KeyRelease;
  if (event->type() != QEvent::KeyPress && !release)
    return QMainWindow::eventFilter(watched, event);
  // Only the first receiver of the key (the focused control, or this window) counts: an
  // unhandled key travels on to the parents and passes here again.
  QWidget* target = QApplication::focusWidget();
  if (!target) target = this;
  // Escape closes the menu it is pressed in; the menu bar would then keep the focus.
  if (!release && qobject_cast<QMenu*>(watched) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    QMetaObject::invokeMethod(this, &TMoxMainWindow::FocusBackFromMenus, Qt::QueuedConnection);
  if (watched != target || target->window() != this || qobject_cast<QMenuBar*>(target) ||
      qobject_cast<QMenu*>(target))
    return QMainWindow::eventFilter(watched, event);
  uint16_t key = 0;
  TShiftState shift = 0;
  // The mouse buttons held are part of the shift state: a key pressed while one is held acts as
  // the plain key.
  if (!TranslateKeyEvent(*static_cast<QKeyEvent*>(event), key, shift, QApplication::mouseButtons()))
    return false;
  // ---- mouse modes: key releases ----
  // A held key repeats as pairs of release and press; only its real release ends a mouse mode.
  if (release) {
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) main_->FormKeyUp(key, shift);
    return false;
  }
  // ---- end of the key releases ----
  ++keysTaken_;
  return main_->KeyPress(key, shift);
}

void TMoxMainWindow::FocusChanged(QWidget* old, QWidget* now) {
  const auto isMenu = [](const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w);
  };
  if (old && now && isMenu(now) && !isMenu(old) && old->window() == this) focusBeforeMenus_ = old;
}

void TMoxMainWindow::FocusBackFromMenus() {
  if (QApplication::activePopupWidget() || QApplication::focusWidget() != menuBar()) return;
  QWidget* back = focusBeforeMenus_ ? focusBeforeMenus_.data() : map_;
  back->setFocus(Qt::OtherFocusReason);
}

void TMoxMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  std::vector<std::string> args;
  if (startArgs_) {
    args = *startArgs_;
  } else {
    for (const QString& a : QCoreApplication::arguments())
      args.push_back(a.toLocal8Bit().toStdString());
  }
  main_->FormShow(args);
  // The map is painted anew with the level and the view the first showing set up.
  map_->UpdateMap();
}

void TMoxMainWindow::SetStartupArguments(std::vector<std::string> args) {
  startArgs_ = std::move(args);
}

void TMoxMainWindow::closeEvent(QCloseEvent* event) {
  // The window closes only when the program ends with it: a refused or failed save question
  // keeps both.
  bool mayClose = quitting_;
  if (!mayClose) {
    try {
      mayClose = main_->FormCloseQuery();
    } catch (...) {
      ReportCurrentException();
    }
  }
  if (!mayClose) {
    event->ignore();
    return;
  }
  quitting_ = false;
  event->accept();
  // Closing the main window ends the program, whatever other windows are open.
  QCoreApplication::quit();
}

void TMoxMainWindow::DestroyForm() {
  if (destroyed_) return;
  destroyed_ = true;
  main_->FormDestroy();
}

} // namespace mox
