/*
 * Builds the Tools window's two tab pages of number edits, axis radio buttons and command buttons,
 * and connects each command button to the matching TTools call, with the edits' values read
 * through their TValInput objects at the moment of the click. While the form exists it filters the
 * key events of the whole application, so that Alt with a caption's underlined letter reaches this
 * window's controls before the main window's shortcuts do. AcceleratorTargets finds the controls
 * that match a key, and Accelerate acts on them. The filter is installed in the constructor and
 * removed in the destructor.
 */
#include "windows/tools/ToolForm.h"

#include "windows/FormPos.h"
#include "windows/common/FiniteFloat.h"
#include "windows/common/ValInputControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace mox {

namespace {

QLineEdit* NumberEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(90);
  return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// A label whose accelerator goes to the edit.
QLabel* LabelFor(QWidget* parent, const char* caption, QWidget* buddy) {
  auto* label = new QLabel(caption, parent);
  // The buddy gets the focus when the label's accelerator is used; AcceleratorTargets also counts
  // only labels that have a buddy.
  label->setBuddy(buddy);
  return label;
}

std::unique_ptr<TValInput> FloatInput(QLineEdit& edit, double value) {
  std::unique_ptr<TValInput> input = CreateForEdit(edit);
  SetAsFiniteFloat(*input, value);
  return input;
}

} // namespace

// Qt::Tool makes this a tool window over its parent; tools_ keeps the main window reference for
// every command.
TToolForm::TToolForm(TMoxMain& main, QWidget* parent) : QWidget(parent, Qt::Tool), tools_(main) {
  setObjectName("ToolForm");
  setWindowTitle("Tools");

  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");

  // ---- Transformations ----
  auto* transforms = new QWidget(Pages);
  transforms->setObjectName("PTransforms");
  auto* around = new QGroupBox("Rotate/Flip around", transforms);
  around->setObjectName("RGAxis");
  // The button ids 0, 1 and 2 are the axis indexes that Axis returns; a QButtonGroup is exclusive
  // by default.
  axes_ = new QButtonGroup(this);
  auto* aroundLayout = new QHBoxLayout(around);
  const char* const axisNames[] = {"X Axis", "Y Axis", "Z Axis"};
  for (int i = 0; i < 3; ++i) {
    RBAxis[i] = new QRadioButton(axisNames[i], around);
    RBAxis[i]->setObjectName(QString("RBAxis%1").arg(i));
    axes_->addButton(RBAxis[i], i);
    aroundLayout->addWidget(RBAxis[i]);
  }
  RBAxis[0]->setChecked(true);

  EBAngle = NumberEdit(transforms, "EBAngle");
  EBSfactor = NumberEdit(transforms, "EBSfactor");
  EBDX = NumberEdit(transforms, "EBDX");
  EBDY = NumberEdit(transforms, "EBDY");
  EBDZ = NumberEdit(transforms, "EBDZ");
  BNRotate = Button(transforms, "BNRotate", "&Rotate");
  BNFlip = Button(transforms, "BNFlip", "&Flip");
  BNScale = Button(transforms, "BNScale", "&Scale");
  BNTranslate = Button(transforms, "BNTranslate", "&Translate");
  CBScaleTX = new QCheckBox("Scale textures", transforms);
  CBScaleTX->setObjectName("CBScaleTX");
  CBScaleTX->setToolTip("Scale textures when geometry is scaled?");

  // Column 0 holds the labels, column 1 the edits, and columns 2 and 3 the buttons; row only
  // advances where a row is complete.
  auto* grid = new QGridLayout(transforms);
  int row = 0;
  grid->addWidget(around, row++, 0, 1, 4);
  grid->addWidget(LabelFor(transforms, "&Angle", EBAngle), row, 0);
  grid->addWidget(EBAngle, row, 1);
  grid->addWidget(BNRotate, row, 2);
  grid->addWidget(BNFlip, row++, 3);
  grid->addWidget(LabelFor(transforms, "Scale &factor", EBSfactor), row, 0);
  grid->addWidget(EBSfactor, row, 1);
  grid->addWidget(BNScale, row, 2);
  grid->addWidget(CBScaleTX, row++, 3);
  grid->addWidget(LabelFor(transforms, "Delta &X", EBDX), row, 0);
  grid->addWidget(EBDX, row++, 1);
  grid->addWidget(LabelFor(transforms, "Delta &Y", EBDY), row, 0);
  grid->addWidget(EBDY, row, 1);
  grid->addWidget(BNTranslate, row++, 2);
  grid->addWidget(LabelFor(transforms, "Delta &Z", EBDZ), row, 0);
  grid->addWidget(EBDZ, row++, 1);
  // The stretch row below the last one keeps the controls packed at the top of the page.
  grid->setRowStretch(row, 1);
  Pages->addTab(transforms, "Transformations");

  // ---- Misc ----
  auto* misc = new QWidget(Pages);
  misc->setObjectName("PMisc");
  BNMakeDoor = Button(misc, "BNMakeDoor", "Make door");
  BNMakeDoor->setToolTip("Makes current thing a door");
  BNStraighten = Button(misc, "BNStraighten", "Straighen All textures");
  auto* miscLayout = new QVBoxLayout(misc);
  miscLayout->addWidget(BNMakeDoor);
  miscLayout->addWidget(BNStraighten);
  miscLayout->addStretch(1);
  Pages->addTab(misc, "Misc");

  BNClose = Button(this, "BNClose", "&Close");
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(BNClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addLayout(bottom);

  // The inputs start at angle 0, factor 1 and deltas 0, so an untouched field leaves the selection
  // unchanged.
  angle_ = FloatInput(*EBAngle, 0);
  factor_ = FloatInput(*EBSfactor, 1);
  dx_ = FloatInput(*EBDX, 0);
  dy_ = FloatInput(*EBDY, 0);
  dz_ = FloatInput(*EBDZ, 0);

  // The lambdas read the inputs when clicked, so they always see the text typed last.
  connect(BNRotate, &QPushButton::clicked, this, [this] { tools_.Rotate(Axis(), angle_->GetS()); });
  connect(BNFlip, &QPushButton::clicked, this, [this] { tools_.Flip(Axis()); });
  connect(BNScale, &QPushButton::clicked, this,
          [this] { tools_.Scale(CBScaleTX->isChecked(), factor_->GetS()); });
  connect(BNTranslate, &QPushButton::clicked, this,
          [this] { tools_.Translate(dx_->GetS(), dy_->GetS(), dz_->GetS()); });
  connect(BNMakeDoor, &QPushButton::clicked, this, [this] { tools_.MakeDoor(); });
  connect(BNStraighten, &QPushButton::clicked, this, [this] { tools_.StraightenAll(); });
  connect(BNClose, &QPushButton::clicked, this, &QWidget::close);
  // A filter on qApp sees events for every object, the main window's included, before those
  // objects receive them.
  qApp->installEventFilter(this);
}

TToolForm::~TToolForm() {
  // Removing the filter first stops qApp from calling into a form that is being destroyed.
  qApp->removeEventFilter(this);
}

int TToolForm::Axis() const {
  const int axis = axes_->checkedId();
  // checkedId is -1 when no button is checked; the X axis is used then.
  return axis < 0 ? 0 : axis;
}

void TToolForm::showEvent(QShowEvent* event) {
  PlaceAtFirstShowing(*this, *event, placed_, TMapCorner::BottomRight);
  QWidget::showEvent(event);
}

std::vector<QWidget*> TToolForm::AcceleratorTargets(const QKeyEvent& key) const {
  std::vector<QWidget*> targets;
  // Only Alt by itself counts; Alt+Shift+T, for example, returns no targets and the key goes on as
  // usual.
  if (key.modifiers() != Qt::AltModifier) return targets;
  // Built to compare with each caption's mnemonic: "&Translate" gives Alt+T.
  const QKeySequence pressed(static_cast<int>(Qt::ALT) | key.key());
  for (QWidget* w : findChildren<QWidget*>()) {
    // Controls on the page that is not shown are invisible, so only the current tab's accelerators
    // and "&Close" can match.
    if (w->window() != this || !w->isVisible() || !w->isEnabled()) continue;
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
      text = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy())
      text = l->text();
    if (!text.isEmpty() && QKeySequence::mnemonic(text) == pressed) targets.push_back(w);
  }
  return targets;
}

bool TToolForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  // Only the key's first receiver counts: the focused control of this window (or the window).
  QWidget* target = QApplication::focusWidget();
  // With nothing focused, the active window counts as the key's receiver.
  if (!target) target = QApplication::activeWindow();
  // Restricting to the first receiver makes the filter act once per key, even when the event is
  // passed on to parent widgets.
  if (watched != target || !target || target->window() != this)
    return QWidget::eventFilter(watched, event);
  const std::vector<QWidget*> targets = AcceleratorTargets(*static_cast<QKeyEvent*>(event));
  // When no control matches, the key passes on untouched, to the main window's shortcuts or to the
  // edit.
  if (targets.empty()) return QWidget::eventFilter(watched, event);
  // Taking the override keeps the key from the shortcuts; it then comes as a key press.
  if (type == QEvent::KeyPress) Accelerate(targets);
  // Returning true also consumes the key press, so a focused edit never types the letter.
  event->accept();
  return true;
}

void TToolForm::Accelerate(const std::vector<QWidget*>& targets) {
  const auto at = std::find(targets.begin(), targets.end(), QApplication::focusWidget());
  // The focus cycles through the targets. Alt+F matches both "&Flip" and "Scale &factor": with the
  // focus on neither, the first target is chosen; with the focus on one, the next; from the last
  // target, it wraps back to the first.
  QWidget* target = targets.size() == 1 || at == targets.end() || at + 1 == targets.end()
                        ? targets.front()
                        : *(at + 1);
  auto* label = qobject_cast<QLabel*>(target);
  // A label hands the focus to its buddy edit; a button takes the focus itself when its policy
  // allows it.
  QWidget* focus = label ? label->buddy() : target;
  if (focus->focusPolicy() != Qt::NoFocus) focus->setFocus(Qt::ShortcutFocusReason);
  // A button is pressed only when it is the sole target; animateClick shows the press and emits
  // clicked.
  if (auto* button = qobject_cast<QAbstractButton*>(target); button && targets.size() == 1)
    button->animateClick();
}

} // namespace mox
