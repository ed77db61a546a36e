/*
 * Builds the Options dialog's four pages in code and binds their widgets to the option settings.
 * Bind wraps each widget in an IOptControl and maps it by object name, and the bindings table then
 * picks its controls by those names. Every opening goes through SetOptions: it fills the device
 * and folder lists once, then passes the modal run to TOptionsLogic as a callback. exec,
 * PreviewOptions and FormCreate all end in SetOptions. The colour entries live in the bindings
 * rather than in widgets: LBColors lists their captions in order, and SColor shows the current
 * row's colour.
 */
#include "windows/options/OptionsForm.h"

#include "editor/main/MoxMain.h"
#include "level/resources/Settings.h"
#include "platform/ColorRef.h"
#include "platform/Help.h"
#include "platform/QtSettingsFolder.h"
#include "platform/QtText.h"
#include "windows/common/ValInput.h"
#include "windows/common/ValInputControls.h"
#include "windows/options/OptionsControls.h"
#include "windows/pickers/DialogButtons.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>

namespace mox {

namespace {

// Sends Qt's user settings to a folder of their own, removed when the program ends; the folder
// they went to before, for SetQtSettingsFolder.
QString SetQtSettingsAside() {
  // A probe QSettings for Qt's own organisation gives the file Qt's user settings use; the folder
  // of that file is what is returned.
  const QSettings probe(QSettings::UserScope, "QtProject");
  const QString before = QFileInfo(probe.fileName()).absolutePath();
  // Being static, the temporary folder lives until the program ends and is removed then; if it
  // cannot be made, the settings stay where they were.
  static QTemporaryDir aside;
  if (aside.isValid()) SetQtSettingsFolder(aside.path());
  return before;
}

// Object names matter: Bind finds check boxes and radio groups by them, and they must match the
// Control names of the bindings table.
template <class W> W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

QLabel* Buddy(const char* caption, QWidget* buddy) {
  auto* label = new QLabel(caption);
  label->setBuddy(buddy);
  return label;
}

QPushButton* BrowseButton(const char* name) {
  return Named(new QPushButton("Browse..."), name);
}

// A page of two columns, the first one taking the room left.
void AddColumnsPage(QTabWidget& pages, const char* caption, QLayout* wide, QLayout* narrow) {
  auto* page = new QWidget();
  auto* layout = new QHBoxLayout(page);
  // Stretch 1 gives the first column all the spare width.
  layout->addLayout(wide, 1);
  layout->addLayout(narrow);
  pages.addTab(page, caption);
}

// A folder row: the control and its "Browse..." button.
QHBoxLayout* FolderRow(QWidget* control, QPushButton* browse) {
  auto* row = new QHBoxLayout();
  row->addWidget(control, 1);
  row->addWidget(browse);
  return row;
}

} // namespace

// Widgets are created without parents and become the dialog's descendants once laid out, which
// Bind depends on.
TOptions::TOptions(TMoxMain& main, QWidget* parent) : QDialog(parent), main_(main) {
  setObjectName("Options");
  setWindowTitle("Options");
  Pages = Named(new QTabWidget(this), "Pages");

  // "Jedi Knight"
  auto* jk = new QWidget();
  DirList = Named(new QComboBox(), "DirList");
  Motsdirs = Named(new QComboBox(), "Motsdirs");
  // Editable without inserting, so a typed folder stays in the edit text only, and the items are
  // the folders found or browsed.
  for (QComboBox* c : {DirList, Motsdirs}) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(40);
  }
  CBCD = Named(new QLineEdit(), "CBCD");
  CBMOTSCD = Named(new QLineEdit(), "CBMOTSCD");
  for (QLineEdit* e : {CBCD, CBMOTSCD})
    e->setToolTip("The drive letter of the game's CD, or the folder where it is mounted");
  BNBrowseJK = BrowseButton("BNBrowseJK");
  BNBrowseCD = BrowseButton("BNBrowseCD");
  BNBrowseMOTS = BrowseButton("BNBrowseMOTS");
  BNBrowseMOTSCD = BrowseButton("BNBrowseMOTSCD");
  EBLauncher = Named(new QLineEdit(), "EBLauncher");
  EBLauncher->setToolTip("The program that starts the game for a test (\"wine\"); empty starts "
                         "the game's program itself");
  auto* jkLayout = new QVBoxLayout(jk);
  jkLayout->addWidget(Buddy("&Jedi Knight  Directory", DirList));
  jkLayout->addLayout(FolderRow(DirList, BNBrowseJK));
  jkLayout->addWidget(Buddy("Jedi Knight &CD", CBCD));
  jkLayout->addLayout(FolderRow(CBCD, BNBrowseCD));
  jkLayout->addWidget(Buddy("&MOTS Directory", Motsdirs));
  jkLayout->addLayout(FolderRow(Motsdirs, BNBrowseMOTS));
  jkLayout->addWidget(Buddy("&MOTS CD", CBMOTSCD));
  jkLayout->addLayout(FolderRow(CBMOTSCD, BNBrowseMOTSCD));
  jkLayout->addWidget(Buddy("Game &launcher", EBLauncher));
  jkLayout->addWidget(EBLauncher);
  jkLayout->addStretch(1);
  Pages->addTab(jk, "Jedi Knight");

  // "3D Preview"
  LBDevices = Named(new QListWidget(), "LBDevices");
  MMDevDesc = Named(new QPlainTextEdit(), "MMDevDesc");
  MMDevDesc->setReadOnly(true);
  RGWSize = RadioGroup("RGWSize", "Window Size",
                       {"320x240", "400x300", "512x384", "640x480", "800x600", "1024x768"});
  CBP3DOnTop = Named(new QCheckBox("&Stays on top"), "CBP3DOnTop");
  CBFullLight = Named(new QCheckBox("&Fully Lit"), "CBFullLight");
  EBGamma = Named(new QLineEdit(), "EBGamma");
  gamma_ = CreateForEdit(*EBGamma);
  CB3DLayers = Named(new QCheckBox("&Show only visible layers"), "CB3DLayers");
  CBShowThings = Named(new QCheckBox("&Show things"), "CBShowThings");
  CBColored = Named(new QCheckBox("&Enable colored lighting"), "CBColored");
  RGAPI = RadioGroup("RGAPI", "Preview Using", {"Direct3D", "OpenGL"});
  auto* devices = new QVBoxLayout();
  devices->addWidget(Buddy("Direct3D device:", LBDevices));
  devices->addWidget(LBDevices, 2);
  devices->addWidget(Buddy("Description", MMDevDesc));
  devices->addWidget(MMDevDesc, 1);
  auto* gamma = new QHBoxLayout();
  gamma->addWidget(Buddy("Gamma", EBGamma));
  gamma->addWidget(EBGamma);
  auto* look = new QVBoxLayout();
  look->addWidget(RGWSize);
  for (QCheckBox* b : {CBP3DOnTop, CBFullLight})
    look->addWidget(b);
  look->addLayout(gamma);
  for (QCheckBox* b : {CB3DLayers, CBShowThings, CBColored})
    look->addWidget(b);
  look->addWidget(RGAPI);
  look->addStretch(1);
  AddColumnsPage(*Pages, "3D Preview", devices, look);

  // "Environment"
  LBColors = Named(new QListWidget(), "LBColors");
  SColor = Named(new QFrame(), "SColor");
  SColor->setFrameShape(QFrame::Box);
  SColor->setMinimumSize(48, 24);
  SColor->setAutoFillBackground(true);
  BNEditColor = Named(new QPushButton("&Edit"), "BNEditColor");
  RGWireframe = RadioGroup("RGWireframe", "Wireframe view using", {"Software", "OpenGL"});
  RGMapRot = RadioGroup("RGMapRot", "Map rotation", {"New Style", "Old Style"});
  CBDbuf = Named(new QCheckBox("Double buffered (software mode)"), "CBDbuf");
  CBAutoSave = Named(new QCheckBox("&Autosave every"), "CBAutoSave");
  EBSaveInt = Named(new QSpinBox(), "EBSaveInt");
  // A loaded interval outside 0..60 is kept by SpinTextControl until the user changes the box.
  EBSaveInt->setRange(0, 60);
  CBUndo = Named(new QCheckBox("Undo enabled"), "CBUndo");
  auto* swatch = new QHBoxLayout();
  swatch->addWidget(SColor);
  swatch->addWidget(BNEditColor);
  swatch->addStretch(1);
  auto* colors = new QVBoxLayout();
  colors->addWidget(Buddy("Colors", LBColors));
  colors->addWidget(LBColors, 1);
  colors->addLayout(swatch);
  auto* autosave = new QHBoxLayout();
  autosave->addWidget(CBAutoSave);
  autosave->addWidget(EBSaveInt);
  autosave->addWidget(new QLabel("Mins"));
  autosave->addStretch(1);
  auto* view = new QVBoxLayout();
  view->addWidget(RGWireframe);
  view->addWidget(RGMapRot);
  view->addWidget(CBDbuf);
  view->addLayout(autosave);
  view->addWidget(CBUndo);
  view->addStretch(1);
  AddColumnsPage(*Pages, "Environment", colors, view);

  // "Misc. Options"
  auto* misc = new QWidget();
  CBThingsOnFloor =
      Named(new QCheckBox("Put new thing at height/2 from from the grid"), "CBThingsOnFloor");
  CBMoveFrames = Named(new QCheckBox("Move thing frames when thing moves"), "CBMoveFrames");
  CBGobSmart = Named(new QCheckBox("Smart GOBbing"), "CBGobSmart");
  auto* miscLayout = new QVBoxLayout(misc);
  for (QCheckBox* b : {CBThingsOnFloor, CBMoveFrames, CBGobSmart})
    miscLayout->addWidget(b);
  miscLayout->addStretch(1);
  Pages->addTab(misc, "Misc. Options");

  const TOkCancel buttons = MakeOkCancel(this);
  BNOK = buttons.OK;
  BNCancel = buttons.Cancel;
  SBHelp = Named(new QToolButton(this), "SBHelp");
  SBHelp->setText("?");
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(BNOK);
  row->addWidget(BNCancel);
  row->addWidget(SBHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addLayout(row);

  // Bind must come after every page is laid out: it collects check boxes with findChildren, which
  // sees only widgets already under the dialog.
  Bind();
  // Captures main by reference, so the main window must outlive this dialog.
  logic_.OnSaveTimer = [&main] { main.ApplySaveTimer(); };
  // The default search covers the Wine prefixes under the home folder. It runs only when Found
  // first needs it, and SetGameFolderSearch can replace it before then.
  search_ = [] { return FindGameFolders(WinePrefixes(HomeDir())); };

  connect(LBDevices, &QListWidget::itemSelectionChanged, this, [this] { LBDevicesClick(); });
  // currentRowChanged drives the swatch, matching LBColorsClick's use of currentRow.
  connect(LBColors, &QListWidget::currentRowChanged, this, [this] { LBColorsClick(); });
  connect(LBColors, &QListWidget::itemDoubleClicked, this, [this] { BNEditColorClick(); });
  connect(BNEditColor, &QPushButton::clicked, this, [this] { BNEditColorClick(); });
  connect(CBAutoSave, &QCheckBox::toggled, this, [this] { CBAutoSaveClick(); });
  connect(BNBrowseJK, &QPushButton::clicked, this, [this] { Browse(DirList); });
  connect(BNBrowseMOTS, &QPushButton::clicked, this, [this] { Browse(Motsdirs); });
  connect(BNBrowseCD, &QPushButton::clicked, this, [this] { BrowseMount(CBCD); });
  connect(BNBrowseMOTSCD, &QPushButton::clicked, this, [this] { BrowseMount(CBMOTSCD); });
  connect(SBHelp, &QToolButton::clicked, this, [] { ShowHelpTopic("Hlp_Options"); });
}

TOptions::~TOptions() = default;

// Button ids are the items' positions (0 for the first), which TRadioGroup takes as item indexes.
// The group is kept in groups_ for Bind, and its parent box carries the binding's control name.
QGroupBox* TOptions::RadioGroup(const char* name, const char* caption,
                                const std::vector<const char*>& items) {
  auto* box = Named(new QGroupBox(caption), name);
  auto* group = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  for (size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i]);
    group->addButton(button, static_cast<int>(i));
    layout->addWidget(button);
  }
  groups_.push_back(group);
  return box;
}

void TOptions::Bind() {
  // byName holds raw pointers, while controls_ owns the adapters for the dialog's lifetime, since
  // the bindings keep pointers to them.
  std::map<std::string, IOptControl*> byName;
  const auto add = [&](const char* name, std::unique_ptr<IOptControl> c) {
    byName[name] = c.get();
    controls_.push_back(std::move(c));
  };
  add("DirList", ComboPathControl(*DirList));
  add("Motsdirs", ComboPathControl(*Motsdirs));
  add("CBCD", LinePathControl(*CBCD));
  add("CBMOTSCD", LinePathControl(*CBMOTSCD));
  add("EBLauncher", LinePathControl(*EBLauncher));
  add("LBDevices", ListBoxControl(*LBDevices));
  // The QButtonGroup is a child of its group box, so the box's object name names the radio group.
  for (QButtonGroup* g : groups_)
    add(g->parent()->objectName().toLatin1().constData(), RadioGroupControl(*g));
  // Every check box on every page is wrapped under its object name; one that no binding names is
  // never looked up.
  for (QCheckBox* b : findChildren<QCheckBox*>())
    add(b->objectName().toLatin1().constData(), CheckBoxControl(*b));
  add("EBGamma", NumberInputControl(*gamma_));
  add("EBSaveInt", SpinTextControl(*EBSaveInt));
  logic_.Bindings().Bind([&byName](const char* name) -> IOptControl* {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  });
  // Only colour entries have Color set, so row n of LBColors is Colors()[n].
  for (const TCtrlData& d : logic_.Bindings().Bindings())
    if (d.Color) LBColors->addItem(ToQString(d.Binding.Caption));
  // Row 0 is made current so the swatch and Edit act on the first colour from the start.
  LBColors->setCurrentRow(0);
}

void TOptions::SetGameFolderSearch(std::function<TGameFolders()> search) {
  search_ = std::move(search);
  found_.reset();
}

// The search runs only on the first call, or again after SetGameFolderSearch clears the cache;
// with no search set, the result is empty.
const TGameFolders& TOptions::Found() {
  if (!found_) found_ = search_ ? search_() : TGameFolders{};
  return *found_;
}

// Runs once per dialog: later openings keep the lists, including folders that Browse added.
void TOptions::FillOnce() {
  if (filled_) return;
  filled_ = true;
  devices_ = PreviewDevices();
  for (const TPreviewDevice& d : devices_)
    LBDevices->addItem(ToQString(d.Name));
  for (const std::string& dir : Found().JK)
    DirList->addItem(ToQPath(dir));
  for (const std::string& dir : Found().MOTS)
    Motsdirs->addItem(ToQPath(dir));
}

bool TOptions::FormCreate() {
  return logic_.Start([this] {
    // The found folders are preset before the dialog opens on the Jedi Knight page.
    PresetGameFolders(Found());
    // Qt's own settings (its file dialogs keep their state there) wait aside until the first
    // run is confirmed: cancelled, it leaves the settings folder as it was.
    const QString qtSettings = SetQtSettingsAside();
    const bool ok = SetOptions(PJK);
    // qtSettings is the folder read before the switch, so only a confirmed first run sends Qt's
    // settings back there.
    if (ok) SetQtSettingsFolder(qtSettings);
    return ok;
  });
}

bool TOptions::SetOptions(TPage page) {
  if (page != PNone) Pages->setCurrentIndex(page);
  FillOnce();
  // Runs after the logic has loaded the controls: the dependent widgets are refreshed, then the
  // modal loop runs, and the callback returns whether the dialog was accepted.
  return logic_.SetOptions([this] {
    // The controls that follow others show the loaded state.
    LBDevicesClick();
    LBColorsClick();
    CBAutoSaveClick();
    // QDialog::exec is named explicitly, since this class's own exec would call SetOptions again.
    return QDialog::exec() == QDialog::Accepted;
  });
}

int TOptions::exec() {
  // nextPage_ is read and reset before the run, so only one exec uses a page set by
  // PreviewOptions.
  const TPage page = nextPage_;
  nextPage_ = PNone;
  return SetOptions(page) ? QDialog::Accepted : QDialog::Rejected;
}

bool TOptions::PreviewOptions() {
  nextPage_ = PPreview;
  // Set to Rejected first, so a result left from an earlier run is not taken for this one;
  // nextPage_ is reset afterwards in case no exec consumed it.
  setResult(QDialog::Rejected);
  main_.OptionsClick();
  nextPage_ = PNone;
  return result() == QDialog::Accepted;
}

void TOptions::LBDevicesClick() {
  const int row = LBDevices->selectedItems().isEmpty()
                      ? -1
                      : LBDevices->row(LBDevices->selectedItems().front());
  // No selection, or a row beyond devices_, empties the description.
  MMDevDesc->setPlainText(row >= 0 && row < static_cast<int>(devices_.size())
                              ? ToQString(devices_[static_cast<size_t>(row)].Description)
                              : QString());
}

void TOptions::LBColorsClick() {
  const std::vector<TOptColor*> colors = logic_.Bindings().Colors();
  const int row = LBColors->currentRow();
  QPalette palette = SColor->palette();
  // A row outside the colour entries (-1 when none is current) paints the swatch with the
  // palette's Base colour; otherwise the entry's 0x00BBGGRR value is converted to a QColor.
  palette.setColor(QPalette::Window,
                   row >= 0 && row < static_cast<int>(colors.size())
                       ? ColorRefToQColor(colors[static_cast<size_t>(row)]->Color())
                       : palette.color(QPalette::Base));
  SColor->setPalette(palette);
}

// The chosen colour goes only into the entry's TOptColor, and the bindings copy it to its variable
// when they store. Cancelling the colour dialog changes nothing.
void TOptions::BNEditColorClick() {
  const std::vector<TOptColor*> colors = logic_.Bindings().Colors();
  const int row = LBColors->currentRow();
  if (row < 0 || row >= static_cast<int>(colors.size())) return;
  TOptColor& entry = *colors[static_cast<size_t>(row)];
  QColorDialog dialog(ColorRefToQColor(entry.Color()), this);
  dialog.setObjectName("ColorDialog");
  if (dialog.exec() != QDialog::Accepted) return;
  entry.SetColor(QColorToColorRef(dialog.selectedColor()));
  LBColorsClick();
}

void TOptions::CBAutoSaveClick() {
  EBSaveInt->setEnabled(CBAutoSave->isChecked());
}

void TOptions::Browse(QComboBox* combo) {
  const QString dir =
      QFileDialog::getExistingDirectory(this, "Select the game folder", combo->currentText());
  // An empty result means the dialog was cancelled, and the combo is left as it was.
  if (dir.isEmpty()) return;
  // A trailing '/' is added, so choosing /home/u/jk gives /home/u/jk/; findText then adds that
  // folder as an item only once.
  const QString folder = dir.endsWith('/') ? dir : dir + '/';
  if (combo->findText(folder) < 0) combo->addItem(folder);
  combo->setEditText(folder);
}

void TOptions::BrowseMount(QLineEdit* edit) {
  const QString dir = QFileDialog::getExistingDirectory(
      this, "Select the folder where the CD is mounted", edit->text());
  // The mount folder is taken as chosen; a cancelled dialog leaves the edit as it was.
  if (!dir.isEmpty()) edit->setText(dir);
}

} // namespace mox
