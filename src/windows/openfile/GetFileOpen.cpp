/*
 * Runs the two-stage open: the platform file dialog first, then this dialog as a browser over a
 * chosen container. Execute loops between the two. SetContainer opens the container in browser_
 * and hands it to lister_, which lists it into DirList, and FillList then reorders that listing
 * under the chosen file type. Clicks, typed names and Open turn into browser_ moves and lookups.
 * Choose stores the result in chosen_ and accepts. CloseContainer detaches lister_ before freeing
 * the container. selecting_ and nameTyped_ keep the name box and the list from overriding each
 * other.
 */
#include "windows/openfile/GetFileOpen.h"

#include "editor/files/FileCommandHelpers.h"
#include "level/base/FloatText.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "platform/FileDialogCompletion.h"
#include "platform/QtText.h"
#include "windows/MaskedDirectoryControl.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace mox {

namespace {

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

} // namespace

TGetFileOpen::TGetFileOpen(QWidget* parent) : QDialog(parent) {
  setObjectName("GetFileOpen");
  // SetContainer replaces this title with the container's path.
  setWindowTitle("Open File inside ");

  Label4 = NamedLabel("Label4", "&Container file:", this);
  LBContainer = NamedLabel("LBContainer", "", this);
  Label3 = NamedLabel("Label3", "&Current file size:", this);
  LBFileSize = NamedLabel("LBFileSize", "", this);
  DirList = new QListWidget(this);
  DirList->setObjectName("DirList");
  DirList->setSelectionMode(QAbstractItemView::SingleSelection);
  // The lister lays the list out in columns by its width, so the width is fixed.
  DirList->setFixedSize(480, 260);
  Label1 = NamedLabel("Label1", "&File Name:", this);
  EBFname = new QLineEdit(this);
  EBFname->setObjectName("EBFname");
  Label2 = NamedLabel("Label2", "&File Type:", this);
  CBFilter = new QComboBox(this);
  CBFilter->setObjectName("CBFilter");
  BNOpen = new QPushButton("&Open", this);
  BNOpen->setObjectName("BNOpen");
  BNOpen->setDefault(true);
  BNCancel = new QPushButton("&Cancel", this);
  BNCancel->setObjectName("BNCancel");
  BNDirUp = new QToolButton(this);
  BNDirUp->setObjectName("BNDirUp");
  BNDirUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  BNDirUp->setToolTip("Return to parent directory");
  Label4->setBuddy(DirList);
  Label3->setBuddy(DirList);
  Label1->setBuddy(EBFname);
  Label2->setBuddy(CBFilter);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label4, 0, 0);
  grid->addWidget(LBContainer, 0, 1);
  grid->addWidget(BNDirUp, 0, 2, Qt::AlignRight);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(LBFileSize, 1, 1, 1, 2);
  grid->addWidget(DirList, 2, 0, 1, 3);
  grid->addWidget(Label1, 3, 0);
  grid->addWidget(EBFname, 3, 1);
  grid->addWidget(BNOpen, 3, 2);
  grid->addWidget(Label2, 4, 0);
  grid->addWidget(CBFilter, 4, 1);
  grid->addWidget(BNCancel, 4, 2);
  grid->setColumnStretch(1, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // The file dialog belongs to parent, not to this dialog; openDialog_ tracks whether it still
  // exists.
  OpenDialog = new QFileDialog(parent, "Open File");
  OpenDialog->setObjectName("OpenDialog");
  OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog->setFileMode(QFileDialog::ExistingFile);
  OpenDialog->setOption(QFileDialog::HideNameFilterDetails);
  CloseCompletionsWithDialog(*OpenDialog);
  openDialog_ = OpenDialog;

  // lister_ fills DirList from whatever container SetDir gives it, and from none after
  // SetDir(nullptr).
  lister_ = std::make_unique<TMaskedDirectoryControl>(DirList);
  // A starting filter, so filters_ and CBFilter hold an entry before any caller's SetFilter.
  SetFilter("All files (*.*)|*");

  connect(DirList, &QListWidget::currentRowChanged, this, [this] {
    // While EBFnameChange selects a row for the typed text, the row change must not run
    // DirListClick. DirListClick would overwrite the typed text and clear nameTyped_.
    if (!selecting_) DirListClick();
  });
  connect(DirList, &QListWidget::itemClicked, this, [this] { DirListClick(); });
  connect(DirList, &QListWidget::itemDoubleClicked, this, [this] { BNOpenClick(); });
  connect(EBFname, &QLineEdit::textChanged, this, [this] { EBFnameChange(); });
  // textEdited fires only on the user's edits, not on setText, so nameTyped_ marks typing alone.
  connect(EBFname, &QLineEdit::textEdited, this, [this] { nameTyped_ = true; });
  connect(CBFilter, &QComboBox::currentIndexChanged, this, [this] { CBFilterChange(); });
  connect(BNOpen, &QPushButton::clicked, this, [this] { BNOpenClick(); });
  connect(BNCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BNDirUp, &QToolButton::clicked, this, [this] { DirUp(); });
  // Backspace goes to the parent folder wherever the focus is in the browser, and still reaches
  // the focused control.
  for (QWidget* w : std::initializer_list<QWidget*>{DirList, EBFname, CBFilter, BNOpen, BNCancel,
                                                    BNDirUp})
    w->installEventFilter(this);
}

TGetFileOpen::~TGetFileOpen() {
  // CloseContainer detaches lister_ before browser_ frees the container lister_ points at.
  CloseContainer();
  // The file-open dialog is a child of the parent window, which may outlive this; when the
  // parent goes first it takes the dialog with it.
  delete openDialog_.data();
}

void TGetFileOpen::SetFilter(const std::string& filter) {
  filters_ = SplitFilter(filter);
  // DialogFilter's text is split on ";;" into the file dialog's filter list.
  OpenDialog->setNameFilters(ToQString(DialogFilter(filter)).split(";;"));
  const QStringList names = OpenDialog->nameFilters();
  if (!names.isEmpty()) OpenDialog->selectNameFilter(names.front());
  // The blocker keeps clear and addItem from running CBFilterChange once for each change.
  const QSignalBlocker quiet(CBFilter);
  CBFilter->clear();
  for (const TFileFilter& f : filters_)
    CBFilter->addItem(ToQString(f.Text));
  // With no filters the index is -1, and FillList then lists with the mask "*".
  CBFilter->setCurrentIndex(filters_.empty() ? -1 : 0);
}

bool TGetFileOpen::Execute() {
  CloseContainer();
  for (;;) {
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
      return false;
    {
      const QSignalBlocker quiet(CBFilter);
      // The file type picked in the file dialog carries over to the browser. Signals are blocked,
      // so nothing is listed yet; SetContainer's FillList uses the index.
      CBFilter->setCurrentIndex(ChosenFilter());
    }
    const std::string path = FromQPath(OpenDialog->selectedFiles().front());
    // A file that is no container is the result as it stands.
    if (!IsContainer(path)) {
      FileName = path;
      return true;
    }
    try {
      SetContainer(path);
    } catch (const std::exception& e) {
      // Clears any partly opened state, shows the error and returns to the file dialog.
      CloseContainer();
      PanMessage(mkError, e.what());
      continue;
    }
    chosen_.clear();
    // Runs this dialog as the browser. Only Choose fills chosen_. Cancel leaves it empty, so the
    // loop shows the file dialog again.
    const bool chosen = QDialog::exec() == QDialog::Accepted && !chosen_.empty();
    if (chosen) FileName = chosen_;
    CloseContainer();
    if (chosen) return true;
  }
}

int TGetFileOpen::ChosenFilter() const {
  // With the details hidden the dialog names its filter by the text alone.
  const QString chosen = OpenDialog->selectedNameFilter().trimmed();
  const QStringList names = OpenDialog->nameFilters();
  for (int i = 0; i < static_cast<int>(filters_.size()); ++i)
    if ((i < names.size() && names[i] == chosen) || ToQString(filters_[i].Text).trimmed() == chosen)
      return i;
  // An unmatched name falls back to the first filter.
  return filters_.empty() ? -1 : 0;
}

void TGetFileOpen::SetContainer(const std::string& path) {
  setWindowTitle("Files inside " + ToQPath(path));
  // Open raises for a container it cannot open; the steps below then do not run, and Execute
  // catches the error.
  browser_.Open(path);
  lister_->SetDir(browser_.Dir());
  EBFname->clear();
  nameTyped_ = false;
  // The listing needs the container already handed to lister_.
  FillList();
  LBContainer->setText(ToQPath(path));
  // The name can be typed at once.
  EBFname->setFocus();
}

void TGetFileOpen::CloseContainer() {
  lister_->SetDir(nullptr);
  browser_.Close();
  DirList->clear();
}

void TGetFileOpen::FillList() {
  const int f = CBFilter->currentIndex();
  // An index outside filters_ lists with "*", so every file shows.
  lister_->SetMask(f >= 0 && f < static_cast<int>(filters_.size()) ? filters_[f].Masks : "*");
  // Folders first, then files, each sorted as the user reads them.
  std::vector<QListWidgetItem*> items;
  // Every line is taken out so that it can be sorted and put back.
  while (DirList->count() > 0)
    items.push_back(DirList->takeItem(0));
  const auto isFolder = [](const QListWidgetItem* item) {
    // A line that carries no UserRole data counts as a folder.
    return !item->data(Qt::UserRole).isValid();
  };
  std::stable_sort(items.begin(), items.end(), [&](QListWidgetItem* a, QListWidgetItem* b) {
    // Folders sort before files. Within each group the names are compared in upper case, and the
    // stable sort keeps the lister's order for equal names.
    if (isFolder(a) != isFolder(b)) return isFolder(a);
    return UpperCase(FromQString(a->text())) < UpperCase(FromQString(b->text()));
  });
  for (QListWidgetItem* item : items)
    DirList->addItem(item);
  // No line is chosen in a new listing.
  LBFileSize->clear();
}

void TGetFileOpen::DirListClick() {
  QListWidgetItem* item = DirList->currentItem();
  if (!item) return;
  nameTyped_ = false;
  // A folder line only sets the size label and leaves the name box as it is.
  if (!TMaskedDirectoryControl::ItemInfo(DirList, DirList->row(item))) {
    LBFileSize->setText("Directory");
    return;
  }
  // The size comes from the container's present directory, which may have been read again.
  EBFname->setText(item->text());
  const TFileInfo* info = browser_.FileInfo(FromQString(item->text()));
  LBFileSize->setText(info ? ToQString(IntText(info->Size)) : QString());
}

namespace {

void NotInContainer(const std::string& name) {
  MsgBox("The file " + name + " is not in the container", "Error", MB_OK | MB_ICONERROR);
}

} // namespace

void TGetFileOpen::BNOpenClick() {
  QListWidgetItem* item = DirList->currentItem();
  // A current line that is not selected counts as no line.
  if (item && !item->isSelected()) item = nullptr;
  const bool fileLine = item && TMaskedDirectoryControl::ItemInfo(DirList, DirList->row(item));
  const std::string name = FromQString(EBFname->text());
  // What the user typed counts over a line chosen before, unless it is that line's text (typing
  // selects the line of that text, a folder's with its brackets).
  if (nameTyped_ && !name.empty() && !(item && SameText(FromQString(item->text()), name))) {
    OpenTyped(name);
    return;
  }
  if (!item) return;
  if (fileLine) {
    // The name box holds the line's text here, as DirListClick set it. It is checked against the
    // container's present listing.
    if (!browser_.HasFile(name)) {
      NotInContainer(name);
      return;
    }
    Choose(browser_.ResultPath(name));
    return;
  }
  // A folder line such as "[sub]" enters "sub" and lists it.
  if (browser_.Enter(TContainerBrowser::FolderOfLine(FromQString(item->text())))) FillList();
}

void TGetFileOpen::OpenTyped(const std::string& name) {
  const TContainerBrowser::TFound found = browser_.Find(name);
  switch (found.kind) {
  case TContainerBrowser::TFound::File:
    // found.inner is already the full inner path from the root, so EntryPath is used, not
    // ResultPath.
    Choose(browser_.EntryPath(found.inner));
    return;
  case TContainerBrowser::TFound::Folder:
    if (browser_.Show(found.inner)) {
      // The typed path is cleared, so it is not looked up again from the new folder.
      EBFname->clear();
      nameTyped_ = false;
      FillList();
    }
    return;
  case TContainerBrowser::TFound::None:
    NotInContainer(name);
    return;
  }
}

void TGetFileOpen::Choose(std::string path) {
  chosen_ = std::move(path);
  // accept ends the QDialog::exec that Execute is waiting on.
  accept();
}

void TGetFileOpen::DirUp() {
  if (browser_.Up()) FillList();
}

void TGetFileOpen::EBFnameChange() {
  const std::string name = FromQString(EBFname->text());
  // Selects the first line whose text equals the typed name, ignoring case. With no such line the
  // selection stays.
  for (int i = 0; i < DirList->count(); ++i)
    if (SameText(FromQString(DirList->item(i)->text()), name)) {
      selecting_ = true;
      DirList->setCurrentRow(i);
      selecting_ = false;
      return;
    }
}

void TGetFileOpen::CBFilterChange() {
  // With no container open the choice is only kept in CBFilter's index.
  if (browser_.IsOpen()) FillList();
}

bool TGetFileOpen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace)
    DirUp();
  // Backspace in the name box both goes up and deletes a character.
  return QDialog::eventFilter(watched, event);
}

} // namespace mox
