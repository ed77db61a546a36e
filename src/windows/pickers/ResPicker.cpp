/*
 * Runs the resource picker dialog. Each entry point rebuilds groups_ through BuildResGroups or
 * BuildCOGValueGroups, mirrors it into the tree with each node holding a pointer to its group,
 * selects the first group and runs the dialog modally. Changes to the tree or the mask refill the
 * list through FillList. A list click, or a row change made with the keys, copies the name into
 * EBResName and previews it, while typing in EBResName selects the matching row. Many updates run
 * under QSignalBlocker so that programmatic changes do not re-enter these handlers. showEvent and
 * hideEvent start and stop the installed preview and the one-showing colormap choice.
 */
#include "windows/pickers/ResPicker.h"

#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "platform/Help.h"
#include "platform/QtText.h"
#include "windows/pickers/DialogButtons.h"
#include "windows/pickers/ResPickSpecs.h"
#include "windows/pickers/ResPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace mox {

namespace {

// The item data role holds the node's TResGroup pointer as a quintptr. These pointers stay valid
// until groups_ is cleared, and ClearGroups empties the tree before it clears groups_.
constexpr int kGroupRole = Qt::UserRole;

// Runs an action when it goes out of scope: the end of a pick, however it ends.
template <class F> class TAtExit {
public:
  explicit TAtExit(F f) : f_(std::move(f)) {}
  ~TAtExit() { f_(); }
  // Copying is deleted so that the action runs exactly once, from the single object's destructor.
  TAtExit(const TAtExit&) = delete;
  TAtExit& operator=(const TAtExit&) = delete;

private:
  F f_;
};

// Tells the list whether a mouse button is down on it: a row change made by a press is taken
// by the click that follows, one made by the keys at once.
class TPressWatch : public QObject {
public:
  TPressWatch(QObject* parent, bool& pressing) : QObject(parent), pressing_(pressing) {}
  // The filter only records the button state and passes every event on, so the list still handles
  // all mouse input.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      pressing_ = true;
    else if (event->type() == QEvent::MouseButtonRelease)
      pressing_ = false;
    return QObject::eventFilter(watched, event);
  }

private:
  // This refers to the picker's listPressing_. The watcher is parented to the picker, so it is
  // destroyed together with it.
  bool& pressing_;
};

} // namespace

TResPicker::TResPicker(QWidget* parent) : QDialog(parent) {
  setObjectName("ResPicker");
  setWindowTitle("Resource Picker");

  TVGroups = new QTreeWidget(this);
  TVGroups->setObjectName("TVGroups");
  TVGroups->setHeaderHidden(true);
  TVGroups->setColumnCount(1);
  ResList = new QListWidget(this);
  ResList->setObjectName("ResList");
  EBResName = new QLineEdit(this);
  EBResName->setObjectName("EBResName");
  EBMask = new QLineEdit(this);
  EBMask->setObjectName("EBMask");
  Label1 = new QLabel("Mask:", this);
  Label1->setObjectName("Label1");
  Label1->setBuddy(EBMask);
  const TOkCancel okCancel = MakeOkCancel(this);
  BNOK = okCancel.OK;
  BNCancel = okCancel.Cancel;
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName("SBHelp");
  SBHelp->setText("?");
  SBHelp->setToolTip("Help");

  LBDetails = new QLabel(this);
  LBDetails->setObjectName("LBDetails");
  LBDetails->setWordWrap(true);
  BMPreview = new QLabel(this);
  BMPreview->setObjectName("BMPreview");
  BMPreview->setMinimumSize(128, 128);
  BMPreview->setAlignment(Qt::AlignCenter);
  BMPreview->hide();
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  Memo->hide();
  CBCMPs = new QComboBox(this);
  CBCMPs->setObjectName("CBCMPs");
  CBCMPs->hide();
  CB3DOPrev = new QCheckBox("Show 3DO Preview", this);
  CB3DOPrev->setObjectName("CB3DOPrev");
  CB3DOPrev->hide();
  Panel3D = new QWidget(this);
  Panel3D->setObjectName("Panel3D");
  // The model preview draws frames of the size the panel has when it starts.
  Panel3D->setFixedSize(180, 180);
  Panel3D->hide();
  SBPCH = new QScrollBar(Qt::Vertical, this);
  SBPCH->setObjectName("SBPCH");
  SBYAW = new QScrollBar(Qt::Horizontal, this);
  SBYAW->setObjectName("SBYAW");
  for (QScrollBar* bar : {SBPCH, SBYAW}) {
    // The angles are in degrees, from 0 to 360. showEvent resets both to 0 each time the dialog is
    // shown.
    bar->setRange(0, 360);
    bar->hide();
  }

  // Groups | names with mask, name and buttons | preview.
  auto* names = new QVBoxLayout();
  names->addWidget(ResList, 1);
  auto* maskRow = new QHBoxLayout();
  maskRow->addWidget(Label1);
  maskRow->addWidget(EBMask, 1);
  names->addLayout(maskRow);
  names->addWidget(EBResName);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(BNOK);
  buttons->addWidget(BNCancel);
  buttons->addWidget(SBHelp);
  buttons->addStretch(1);
  names->addLayout(buttons);

  auto* preview = new QVBoxLayout();
  preview->addWidget(LBDetails);
  preview->addWidget(BMPreview);
  preview->addWidget(Memo, 1);
  preview->addWidget(CBCMPs);
  preview->addWidget(CB3DOPrev);
  auto* model = new QGridLayout();
  model->addWidget(Panel3D, 0, 0);
  model->addWidget(SBPCH, 0, 1);
  model->addWidget(SBYAW, 1, 0);
  preview->addLayout(model);
  preview->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(TVGroups, 2);
  layout->addLayout(names, 3);
  layout->addLayout(preview, 2);
  resize(720, 440);

  connect(TVGroups, &QTreeWidget::currentItemChanged, this, [this] { FillList(); });
  connect(EBMask, &QLineEdit::textChanged, this, [this] { FillList(); });
  connect(EBResName, &QLineEdit::textChanged, this, [this] { EBResNameChange(); });
  // The filter is installed on the viewport because mouse events arrive there, not on the list
  // widget itself.
  ResList->viewport()->installEventFilter(new TPressWatch(this, listPressing_));
  connect(ResList, &QListWidget::itemClicked, this, [this] { ResListClick(); });
  connect(ResList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row changes made while the button is down are skipped, so the itemClicked that follows does
    // the preview once. A row of -1 comes from a cleared list.
    if (row >= 0 && !listPressing_) ResListClick();
  });
  // The click before the double click has already put the name into EBResName, so OK returns that
  // name.
  connect(ResList, &QListWidget::itemDoubleClicked, this, [this] { BNOK->click(); });
  connect(SBHelp, &QToolButton::clicked, this, [] { ShowHelpTopic("Hlp_Resource_Picker"); });
  connect(CBCMPs, &QComboBox::currentIndexChanged, this, [this] { CBCMPsChange(); });
  connect(CB3DOPrev, &QCheckBox::clicked, this, [this] { CB3DOPrevClick(); });
  connect(SBPCH, &QScrollBar::valueChanged, this, [this] { SBPCHChange(); });
  // Both bars share one handler, which sends pitch and yaw together.
  connect(SBYAW, &QScrollBar::valueChanged, this, [this] { SBPCHChange(); });
}

TResPicker::~TResPicker() = default;

// ---- entry points ----

TPicked<std::string> TResPicker::Pick(TResKind kind, const std::string& current) {
  // The order matters. The tree is emptied before the groups are rebuilt, and it is filled before
  // SelectGroup looks up its nodes. The list is also filled before EBResNameChange searches it, so
  // the current name is highlighted when the first group lists it.
  ClearGroups();
  BuildResGroups(kind, groups_);
  ShowGroups();
  // An empty caption selects the first group, unless some group's caption is itself empty.
  SelectGroup("");
  SetNameQuietly(ToQString(current));
  EBResNameChange();

  const bool withModel =
      kind == TResKind::Template || kind == TResKind::Thing || kind == TResKind::Model3DO;
  if (withModel) {
    LBDetails->clear();
    LBDetails->show();
    ShowModelControls(true);
    // Without a 3D view (no OpenGL here) the pick goes on without the model preview.
    try {
      if (preview_) preview_->CreateModelPreviewer(Panel3D);
    } catch (const std::exception& e) {
      ShowModelControls(false);
      PanMessage(mkWarning, std::string("No model preview: ") + e.what());
    }
    // Template picks preview a template's model3d field, while 3DO picks preview the name itself;
    // see PreviewItem.
    clickMode_ = kind == TResKind::Model3DO ? TClickMode::Model : TClickMode::Template;
  }
  // This runs on every exit from Pick, including an exception out of exec. It undoes the model
  // setup, so a later pick of another kind starts in Plain mode with the model controls hidden.
  TAtExit restore([this, withModel] {
    if (!withModel) return;
    clickMode_ = TClickMode::Plain;
    ShowModelControls(false);
    CB3DOPrev->setChecked(false);
    if (preview_) preview_->FreeModelPreviewer();
  });

  // The text is returned as typed, whether or not it is in the list.
  if (exec() == QDialog::Accepted) return {FromQString(EBResName->text()), true};
  return {current, false};
}

bool TResPicker::PickCOGValue(int& cogIndex, int& valueIndex, int cogType) {
  ClearGroups();
  BuildCOGValueGroups(cogType, groups_);
  ShowGroups();
  SelectGroup("");
  SetNameQuietly({});
  // cogIndex is taken as the top-level position, which matches BuildCOGValueGroups. setCurrentItem
  // is not blocked, so it runs FillList before the value row is looked up.
  if (cogIndex != -1) {
    if (QTreeWidgetItem* node = TVGroups->topLevelItem(cogIndex)) {
      TVGroups->setCurrentItem(node);
      if (QListWidgetItem* item = ResList->item(valueIndex)) {
        // This is blocked so that selecting the row neither previews it nor runs ResListClick.
        const QSignalBlocker block(ResList);
        ResList->setCurrentItem(item);
        // What is shown selected is what OK takes.
        SetNameQuietly(item->text());
      }
    }
  }

  if (exec() != QDialog::Accepted) return false;
  QTreeWidgetItem* node = TVGroups->currentItem();
  if (!node) return false;
  // indexOfTopLevelItem gives -1 for a child node. COG groups have no children.
  cogIndex = TVGroups->indexOfTopLevelItem(node);
  // The value is found again by the name in EBResName. A typed name that is not among the COG's
  // values gives -1, and the pick returns false.
  valueIndex = COGValueIndex(cogIndex, FromQString(EBResName->text()));
  return cogIndex >= 0 && valueIndex >= 0;
}

// This only records the request. The next showEvent builds the combo box, and hideEvent clears the
// request again.
void TResPicker::SetCMP(const std::string& name) {
  cmpName_ = name;
  cmpWanted_ = true;
}

// ---- groups ----

void TResPicker::ClearGroups() {
  {
    // This is blocked so that clearing the tree does not run FillList against groups that are
    // about to be freed.
    const QSignalBlocker block(TVGroups);
    TVGroups->clear();
  }
  ResList->clear();
  groups_.Clear();
}

void TResPicker::ShowGroups() {
  const QSignalBlocker block(TVGroups);
  // The tree is built breadth-first over a growing vector, using indices, which stay valid across
  // emplace_back. For roots A and B, with child A1 under A, the nodes are created as A, B, A1, and
  // A1 goes under A's node. Sibling order is kept.
  std::vector<std::pair<const TResGroup*, QTreeWidgetItem*>> todo;
  for (const auto& root : groups_.Roots())
    todo.emplace_back(root.get(), nullptr);
  for (size_t i = 0; i < todo.size(); ++i) {
    const auto [group, parent] = todo[i];
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TVGroups);
    node->setText(0, ToQString(group->Caption));
    node->setData(0, kGroupRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
    for (const auto& child : group->Children)
      todo.emplace_back(child.get(), node);
  }
}

const TResGroup* TResPicker::GroupOf(const QTreeWidgetItem* node) const {
  if (!node) return nullptr;
  // A node without the role yields 0, which is a null pointer.
  return reinterpret_cast<const TResGroup*>(node->data(0, kGroupRole).value<quintptr>());
}

void TResPicker::SelectGroup(const std::string& caption) {
  // wanted is none only when there are no groups. Then no node is current and the list stays
  // empty.
  const TResGroup* wanted = groups_.FindGroup(caption);
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator it(TVGroups); *it && wanted; ++it)
    if (GroupOf(*it) == wanted) {
      found = *it;
      break;
    }
  {
    // Both signals are blocked so that FillList runs once, at the end, and not also from
    // textChanged or currentItemChanged.
    const QSignalBlocker blockMask(EBMask);
    EBMask->clear();
  }
  {
    const QSignalBlocker blockTree(TVGroups);
    TVGroups->setCurrentItem(found);
  }
  FillList();
}

void TResPicker::FillList() {
  // This is blocked so that the clear and refill do not send row changes into ResListClick.
  const QSignalBlocker block(ResList);
  ResList->clear();
  const TResGroup* group = GroupOf(TVGroups->currentItem());
  // No current node, or a group without a list, leaves the list empty.
  if (!group || !group->Names) return;
  QStringList shown;
  // An empty mask lets every name through, and matching ignores case.
  for (const std::string& name : FilterNames(*group->Names, FromQString(EBMask->text())))
    shown.append(ToQString(name));
  ResList->addItems(shown);
}

// ---- handlers ----

void TResPicker::SetNameQuietly(const QString& name) {
  const QSignalBlocker block(EBResName);
  EBResName->setText(name);
}

void TResPicker::ResListClick() {
  QListWidgetItem* item = ResList->currentItem();
  if (!item) return;
  SetNameQuietly(item->text());
  // The name is set quietly so that EBResNameChange does not reselect the row that was just
  // clicked.
  PreviewItem(FromQString(item->text()));
}

void TResPicker::PreviewItem(const std::string& name) {
  // Plain and Model picks preview the name itself. Only Template picks look the name up in the
  // template library.
  if (clickMode_ != TClickMode::Template) {
    if (preview_) preview_->Preview(name);
    return;
  }
  // A template shows its model and its description.
  if (!TemplateLib || TemplateLib->IndexOfName(name) < 0) {
    LBDetails->clear();
    return;
  }
  const TTplValue* model = TemplateLib->GetTPLField(name, "model3d");
  if (model && !model->AsString().empty()) {
    if (preview_) preview_->Preview(model->AsString());
  } else {
    // A template without a model only repaints the panel; the preview is not asked.
    Panel3D->update();
  }
  LBDetails->setText(ToQString(TemplateLib->GetItem(TemplateLib->IndexOfName(name))->Desc));
}

void TResPicker::EBResNameChange() {
  // This is a linear search that ignores case; typing "DFLT.MAT" selects the row "dflt.mat". The
  // row is selected with signals blocked, so typing never previews or overwrites the text. With no
  // match, the selection stays as it was.
  const std::string typed = FromQString(EBResName->text());
  for (int i = 0; i < ResList->count(); ++i)
    if (SameText(FromQString(ResList->item(i)->text()), typed)) {
      const QSignalBlocker block(ResList);
      ResList->setCurrentRow(i);
      ResList->scrollToItem(ResList->item(i));
      return;
    }
}

void TResPicker::CBCMPsChange() {
  const std::string chosen = FromQString(CBCMPs->currentText());
  const std::string master = Level ? Level->GetMasterCMP() : std::string();
  // The master CMP is compared ignoring case. The tooltip carries a warning only when the chosen
  // CMP differs from it.
  CBCMPs->setToolTip(SameText(chosen, master)
                         ? QString()
                         : QString("The selected CMP is different than \"Master\" CMP"));
  if (preview_) preview_->SetCMP(chosen);
  // The current name is previewed again so that it is drawn with the new colormap.
  if (QListWidgetItem* item = ResList->currentItem()) PreviewItem(FromQString(item->text()));
}

void TResPicker::CB3DOPrevClick() {
  if (preview_) preview_->SetModelPreviewEnabled(CB3DOPrev->isChecked());
  // Checking the box previews the current row at once. Unchecking it only turns the model preview
  // off.
  if (CB3DOPrev->isChecked()) ResListClick();
}

void TResPicker::SBPCHChange() {
  if (preview_) preview_->SetModelPreviewAngles(SBPCH->value(), SBYAW->value());
}

void TResPicker::ShowModelControls(bool on) {
  CB3DOPrev->setVisible(on);
  Panel3D->setVisible(on);
  SBPCH->setVisible(on);
  SBYAW->setVisible(on);
}

// ---- showing and hiding ----

void TResPicker::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a window is restored.
  // They must not restart the preview or reset the angles.
  if (event->spontaneous()) return;
  // setValue emits valueChanged only when the value actually changes, so bars already at 0 send no
  // angles.
  SBPCH->setValue(0);
  SBYAW->setValue(0);
  if (preview_) preview_->Start(BMPreview, LBDetails, Memo);
  // Without a SetCMP call since the last hide, the combo box stays hidden.
  if (!cmpWanted_) return;
  // The colormaps of the main resource container, with the asked-for one selected.
  TResGroups cmps;
  // A local TResGroups is used here, so groups_ and the tree are left untouched.
  cmps.AddContainerGroup(ResContainers[rcMain], "misc\\cmp");
  {
    const QSignalBlocker block(CBCMPs);
    CBCMPs->clear();
    if (!cmps.Empty() && cmps.Roots().front()->Names)
      for (const std::string& name : *cmps.Roots().front()->Names)
        CBCMPs->addItem(ToQString(name));
    int at = -1;
    // The search ignores case, so "Dflt.cmp" finds "dflt.cmp". A name that is not found is
    // appended as the last item, so the requested CMP can always be selected.
    for (int i = 0; i < CBCMPs->count() && at < 0; ++i)
      if (SameText(FromQString(CBCMPs->itemText(i)), cmpName_)) at = i;
    if (at < 0) {
      CBCMPs->addItem(ToQString(cmpName_));
      at = CBCMPs->count() - 1;
    }
    CBCMPs->setCurrentIndex(at);
  }
  CBCMPs->show();
  // This is called once, after the blocked fill, so the tooltip and the preview follow the final
  // selection.
  CBCMPsChange();
}

void TResPicker::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (event->spontaneous()) return;
  if (preview_) preview_->Stop();
  CBCMPs->hide();
  // The colormap request lasts one showing, so SetCMP must be called again before each one.
  cmpWanted_ = false;
}

} // namespace mox
