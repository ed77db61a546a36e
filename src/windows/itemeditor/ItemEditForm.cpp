/*
 * Builds the item editor's tool window and owns the TItemEdit that drives it, handing that logic
 * the field grid and the window itself as its view. Button clicks, double clicks in the cog list
 * and activation changes go straight to the logic, and the view methods write the logic's output
 * into the widgets or run the colour, text-input and clipboard exchanges. Placement and
 * stay-on-top state are read from the settings on construction, and the placement is written back
 * once, by FormDestroy or else the destructor. BeginDialog must come before EndDialog for the
 * window to win the focus back.
 */
#include "windows/itemeditor/ItemEditForm.h"

#include "level/resources/Settings.h"
#include "platform/QtText.h"
#include "windows/FormPos.h"
#include "windows/common/FieldGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mox {

TItemEditForm::TItemEditForm(TMoxMain& main, QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName("ItemEdit");
  setWindowTitle(kItemEditCaption);
  resize(224, 522);

  Panel2 = new QWidget(this);
  CBOnTop = new QCheckBox("Stay OnTop", Panel2);
  CBOnTop->setObjectName("CBOnTop");
  LBText = new QLabel(Panel2);
  LBText->setObjectName("LBText");
  auto* top = new QVBoxLayout(Panel2);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(CBOnTop);
  top->addWidget(LBText);

  SGFields = new TFieldGrid(this);
  SGFields->setObjectName("SGFields");
  SGFields->setColumnWidth(0, 105);
  SGFields->setColumnWidth(1, 105);
  SGFields->verticalHeader()->setDefaultSectionSize(20);

  Panel3 = new QLabel("Used in Cogs", this);
  Panel3->setObjectName("Panel3");
  LBCogs = new QListWidget(this);
  LBCogs->setObjectName("LBCogs");
  LBCogs->setMaximumHeight(80);

  PNButtons = new QWidget(this);
  PNButtons->setObjectName("PNButtons");
  BNAdd = new QPushButton("&Add Value", PNButtons);
  BNAdd->setObjectName("BNAdd");
  BNRemove = new QPushButton("&Remove Value", PNButtons);
  BNRemove->setObjectName("BNRemove");
  BNAsFrame = new QPushButton("&Copy as Frame", PNButtons);
  BNAsFrame->setObjectName("BNAsFrame");
  BNPaste = new QPushButton("&Paste", PNButtons);
  BNPaste->setObjectName("BNPaste");
  BNPaste->setToolTip("Pastes what \"Copy As Frame\" copies");
  auto* buttons = new QVBoxLayout(PNButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  auto* row1 = new QHBoxLayout();
  row1->addWidget(BNAdd);
  row1->addWidget(BNRemove);
  auto* row2 = new QHBoxLayout();
  row2->addWidget(BNAsFrame);
  row2->addWidget(BNPaste);
  buttons->addLayout(row1);
  buttons->addLayout(row2);

  ColorDlg = new QColorDialog(this);
  ColorDlg->setObjectName("ColorDlg");
  ColorDlg->setOption(QColorDialog::DontUseNativeDialog);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Panel2);
  layout->addWidget(SGFields, 1);
  layout->addWidget(Panel3);
  layout->addWidget(LBCogs);
  layout->addWidget(PNButtons);

  // Created only after every widget exists, since the logic is given the grid and this window as
  // its view; Reset runs at once so the logic starts with its own initial state before any signal
  // is connected.
  logic_ = std::make_unique<TItemEdit>(main, *SGFields, *this);
  logic_->Reset();

  connect(CBOnTop, &QCheckBox::toggled, this, [this](bool on) {
    IEOnTop = on;
    SetStayOnTop(*this, on);
  });
  connect(BNAdd, &QPushButton::clicked, this, [this] { logic_->BNAddClick(); });
  connect(BNRemove, &QPushButton::clicked, this, [this] { logic_->BNRemoveClick(); });
  connect(BNAsFrame, &QPushButton::clicked, this, [this] { logic_->BNAsFrameClick(); });
  connect(BNPaste, &QPushButton::clicked, this, [this] { logic_->BNPasteClick(); });
  // The row passed is the index into the lines last given to SetCogRefs, which adds them in order
  // after clearing the list.
  connect(LBCogs, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { logic_->LBCogsDblClick(LBCogs->row(item)); });

  SetFormPos(*this, IEditPos);
  // Both coordinates must be nonzero: a stored placement with Left 0 and Top 120 counts as none,
  // so the first showing puts the window at the map's corner.
  placed_ = IEditPos.Left != 0 && IEditPos.Top != 0;
  {
    // Blocked so restoring the check box does not run the toggled handler; the stay-on-top state
    // is applied directly on the next line instead.
    const QSignalBlocker block(CBOnTop);
    CBOnTop->setChecked(IEOnTop);
  }
  SetStayOnTop(*this, IEOnTop);
}

TItemEditForm::~TItemEditForm() {
  FormDestroy();
  // The rules go before the grid they drive.
  logic_.reset();
}

void TItemEditForm::FormDestroy() {
  // Called from the destructor as well, so the flag keeps the placement from being stored twice or
  // from a window already being torn down.
  if (destroyed_) return;
  destroyed_ = true;
  GetFormPos(*this, IEditPos);
}

void TItemEditForm::showEvent(QShowEvent* event) {
  PlaceAtFirstShowing(*this, *event, placed_, TMapCorner::TopLeft);
  QWidget::showEvent(event);
}

void TItemEditForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // logic_ is null once the destructor has reset it, and activation changes arriving after that
  // are ignored.
  if (event->type() != QEvent::ActivationChange || !logic_) return;
  if (isActiveWindow())
    logic_->FormActivate();
  else
    logic_->FormDeactivate();
}

// ---- IItemEditView ----

void TItemEditForm::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
}

void TItemEditForm::SetSummary(const std::string& text) {
  LBText->setText(ToQString(text));
}

void TItemEditForm::ShowButtons(const TItemEditButtons& buttons) {
  BNAdd->setVisible(buttons.Add);
  BNRemove->setVisible(buttons.Remove);
  BNAsFrame->setVisible(buttons.AsFrame);
  BNPaste->setVisible(buttons.Paste);
  // The panel itself is hidden when no button is visible, so it takes no space.
  PNButtons->setVisible(buttons.Any());
}

void TItemEditForm::SetCogRefs(const std::vector<std::string>& lines) {
  LBCogs->clear();
  for (const std::string& line : lines)
    LBCogs->addItem(ToQString(line));
}

bool TItemEditForm::IsShown() const {
  return isVisible();
}

void TItemEditForm::ShowForm() {
  // Brought up beside the map, which keeps the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  show();
  // Cleared again right after showing, so later showings activate the window normally.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void TItemEditForm::HideForm() {
  hide();
}

void TItemEditForm::BeginDialog() {
  // Records whether this window had the focus, for EndDialog to decide whether to take it back.
  activeBeforeDialog_ = isActiveWindow();
}

void TItemEditForm::EndDialog() {
  // The dialogs are centred on the main window, which they would hand the keyboard back to.
  if (activeBeforeDialog_) activateWindow();
}

bool TItemEditForm::PickColor(int& r, int& g, int& b) {
  ColorDlg->setCurrentColor(QColor(r, g, b));
  // On cancel, r, g and b keep the values passed in.
  if (ColorDlg->exec() != QDialog::Accepted) return false;
  const QColor c = ColorDlg->selectedColor();
  r = c.red();
  g = c.green();
  b = c.blue();
  return true;
}

bool TItemEditForm::InputQuery(const std::string& caption, const std::string& prompt,
                               std::string& value, std::string& fault) {
  bool ok = false;
  const QString text = QInputDialog::getText(this, ToQString(caption), ToQString(prompt),
                                             QLineEdit::Normal, ToQString(value), &ok);
  // On cancel, value and fault are left as they were; on OK, fault holds whatever Latin1Fault
  // reports for the typed text, for the caller to act on.
  if (!ok) return false;
  value = FromQString(text);
  fault = Latin1Fault(text);
  return true;
}

std::string TItemEditForm::ClipboardText() const {
  return FromQString(QApplication::clipboard()->text());
}

void TItemEditForm::SetClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(ToQString(text));
}

} // namespace mox
