/*
 * Lays out the Episode Editor's controls and passes every command to TEpisodeEditor, which holds
 * the sequence records and the string table. exec opens the logic, shows the name, type and rows
 * and selects the first row. Each selection change then loads that record into the right-hand
 * fields through ShowSeq. Update, Add and Delete hand the fields or the selected row to the logic
 * and refresh the list from it. Number fields are read and written through TValInput objects bound
 * to their edits and combos.
 */
#include "windows/episode/EpisodeEdit.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "platform/QtText.h"
#include "windows/common/NamedControls.h"
#include "windows/common/ValInput.h"
#include "windows/common/ValInputControls.h"
#include "windows/episode/CogGen.h"
#include "windows/episode/StrEdit.h"
#include "windows/episode/TypedText.h"
#include "windows/pickers/Pickers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mox {

namespace {

// Shows a number in a number combo: the item that begins with it ("22 (Speed)" for 22), else
// the number alone.
void ShowNumber(QComboBox* combo, TValInput& input, int n) {
  // The number goes through the input first, so a value with no matching item still shows as a
  // plain number; whole words are compared, so 2 never matches "22 (Speed)".
  input.SetAsInt(n);
  for (int i = 0; i < combo->count(); ++i)
    if (GetWord(FromQString(combo->itemText(i)), 1) == std::to_string(n)) {
      combo->setEditText(combo->itemText(i));
      return;
    }
}

QComboBox* NumberCombo(QWidget* parent, const char* name, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  // Editable with NoInsert: a typed number with no item, such as 99, is shown but never added to
  // the list.
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(items);
  return combo;
}

} // namespace

TEpisodeEdit::TEpisodeEdit(TMoxMain& main, QWidget* parent) : QDialog(parent), logic_(main) {
  setObjectName("EpisodeEdit");
  setWindowTitle("Episode Editor");

  const auto edit = [this](const char* name) { return NamedControl<QLineEdit>(this, name); };
  const auto button = [this](const char* name, const char* caption) {
    return DialogButton(this, name, caption);
  };
  EBEpName = edit("EBEpName");
  CBGameType =
      NumberCombo(this, "CBGameType",
                  {"1 (Single Player)", "2 (DeathMatch)", "8 (Special/CTF)", "16 (SaberDM)"});
  LVSeqs = new QTreeWidget(this);
  LVSeqs->setObjectName("LVSeqs");
  LVSeqs->setColumnCount(5);
  // The five columns take the five texts of SequenceRow, in that order.
  LVSeqs->setHeaderLabels({"Line", "Level/Cutscene", "Level #", "GotoA", "GotoB"});
  LVSeqs->setRootIsDecorated(false);
  LVSeqs->setSelectionMode(QAbstractItemView::SingleSelection);
  LVSeqs->setAllColumnsShowFocus(true);
  LVSeqs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LVSeqs->setColumnWidth(0, 50);
  LVSeqs->setColumnWidth(1, 140);
  LVSeqs->setColumnWidth(2, 60);
  LVSeqs->setColumnWidth(3, 50);
  EBLnum = edit("EBLnum");
  EBCDNum = edit("EBCDNum");
  EBLevNum = edit("EBLevNum");
  CBType = new QComboBox(this);
  CBType->setObjectName("CBType");
  CBType->setEditable(true);
  CBType->setInsertPolicy(QComboBox::NoInsert);
  CBType->addItems({"LEVEL", "CUT", "DECIDE"});
  EBFname = edit("EBFname");
  BNFname = button("BNFname", "...");
  BNFname->setMaximumWidth(32);
  CBLPow = NumberCombo(this, "CBLPow",
                       {"22 (Speed)", "21 (Jump)", "24 (Pull)", "23 (Seeing)", "25 (Healing)",
                        "26 (Persuasion)", "32 (Blind)", "28 (Absorb)"});
  CBDPow =
      NumberCombo(this, "CBDPow", {"30 (Throw)", "31 (Grip)", "27 (Lighting)", "33 (Destruction)"});
  EBGotoA = edit("EBGotoA");
  EBGotoB = edit("EBGotoB");
  EBLevName = edit("EBLevName");
  MMLevText = new QPlainTextEdit(this);
  MMLevText->setObjectName("MMLevText");
  MMLevText->setTabChangesFocus(true);
  MMLevText->setMinimumHeight(60);
  BNEditStrings = button("BNEditStrings", "&Edit Strings");
  BNCreateCog = button("BNCreateCog", "&Create StartUp COG");
  BNUpdate = button("BNUpdate", "&Update");
  BNDelete = button("BNDelete", "&Delete");
  BNAdd = button("BNAdd", "&Add");
  BNSave = button("BNSave", "&Save");
  BNCancel = button("BNCancel", "&Cancel");

  vGameType = CreateForComboBox(*CBGameType);
  vLnum = CreateForEdit(*EBLnum);
  vCDNum = CreateForEdit(*EBCDNum);
  vLevNum = CreateForEdit(*EBLevNum);
  vLPow = CreateForComboBox(*CBLPow);
  vDPow = CreateForComboBox(*CBDPow);
  vGotoA = CreateForEdit(*EBGotoA);
  vGotoB = CreateForEdit(*EBGotoB);
  // Every number field starts at 0 until exec or a selection fills it.
  for (TValInput* v : {vGameType.get(), vLnum.get(), vCDNum.get(), vLevNum.get(), vLPow.get(),
                       vDPow.get(), vGotoA.get(), vGotoB.get()})
    v->SetAsInt(0);

  // The episode: its name and type above the list of its sequences.
  auto* head = new QFormLayout();
  head->addRow("Episode name", EBEpName);
  head->addRow("Episode Type", CBGameType);
  auto* left = new QVBoxLayout();
  left->addLayout(head);
  left->addWidget(new QLabel("Sequence", this));
  left->addWidget(LVSeqs, 1);

  // The selected sequence.
  auto* seq = new QGridLayout();
  const auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  seq->addWidget(label("Line #", EBLnum), 0, 0);
  seq->addWidget(EBLnum, 0, 1);
  seq->addWidget(label("CD #", EBCDNum), 0, 2);
  seq->addWidget(EBCDNum, 0, 3);
  seq->addWidget(label("Level #", EBLevNum), 1, 0);
  seq->addWidget(EBLevNum, 1, 1);
  seq->addWidget(label("Type", CBType), 1, 2);
  seq->addWidget(CBType, 1, 3);
  auto* file = new QHBoxLayout();
  file->addWidget(EBFname, 1);
  file->addWidget(BNFname);
  seq->addWidget(label("File name", EBFname), 2, 0);
  seq->addLayout(file, 2, 1, 1, 3);
  auto* powers = new QGroupBox("Give Force powers", this);
  auto* powerForm = new QFormLayout(powers);
  powerForm->addRow("Light", CBLPow);
  powerForm->addRow("Dark", CBDPow);
  seq->addWidget(powers, 3, 0, 1, 4);
  auto* gotos = new QHBoxLayout();
  gotos->addWidget(new QLabel("Goto ", this));
  gotos->addWidget(label("A", EBGotoA));
  gotos->addWidget(EBGotoA);
  gotos->addWidget(label("B", EBGotoB));
  gotos->addWidget(EBGotoB);
  seq->addLayout(gotos, 4, 0, 1, 4);
  seq->addWidget(label("Level Name", EBLevName), 5, 0);
  seq->addWidget(EBLevName, 5, 1, 1, 3);
  seq->addWidget(label("Text when level loads", MMLevText), 6, 0, 1, 4);
  seq->addWidget(MMLevText, 7, 0, 1, 4);
  auto* seqButtons = new QHBoxLayout();
  seqButtons->addWidget(BNUpdate);
  seqButtons->addWidget(BNAdd);
  seqButtons->addWidget(BNDelete);
  seq->addLayout(seqButtons, 8, 0, 1, 4);

  auto* columns = new QHBoxLayout();
  columns->addLayout(left, 1);
  columns->addLayout(seq, 1);
  auto* bottom = new QHBoxLayout();
  bottom->addWidget(BNEditStrings);
  bottom->addWidget(BNCreateCog);
  bottom->addStretch(1);
  bottom->addWidget(BNSave);
  bottom->addWidget(BNCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(bottom);
  resize(760, 480);

  strEdit_ = std::make_unique<TStrEdit>(this);
  cogGen_ = std::make_unique<TCogGen>(this);
  // The generator holds the table and base only for one call; Strings is reset to nullptr
  // afterwards, so it never points at the table between runs.
  logic_.MakeMasterCOG = [this](TCOGStrings& strings, int base, const std::string& path) {
    cogGen_->Strings = &strings;
    cogGen_->GoalBase = base;
    const bool made = cogGen_->MakeMasterCOG(path);
    cogGen_->Strings = nullptr;
    return made;
  };

  // Each selection change reloads the fields from the stored record, so edits not yet stored with
  // Update are overwritten when another row is selected.
  connect(LVSeqs, &QTreeWidget::itemSelectionChanged, this, [this] { LVSeqsChange(); });
  connect(BNUpdate, &QPushButton::clicked, this, [this] { StoreSeq(); });
  connect(BNAdd, &QPushButton::clicked, this, [this] { BNAddClick(); });
  connect(BNDelete, &QPushButton::clicked, this, [this] { BNDeleteClick(); });
  connect(BNFname, &QPushButton::clicked, this, [this] { BNFnameClick(); });
  connect(BNEditStrings, &QPushButton::clicked, this, [this] { BNEditStringsClick(); });
  connect(BNCreateCog, &QPushButton::clicked, this, [this] { BNCreateCogClick(); });
  connect(BNSave, &QPushButton::clicked, this, &TEpisodeEdit::accept);
  // The base reject closes at once, so Cancel never asks the save question.
  connect(BNCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

TEpisodeEdit::~TEpisodeEdit() {
  // Keeps selection signals from reaching LVSeqsChange while the form's members are being
  // destroyed.
  LVSeqs->blockSignals(true);
}

int TEpisodeEdit::exec() {
  // Without a project folder, or when reading fails, the window never opens.
  if (!logic_.Open()) return QDialog::Rejected;
  EBEpName->setText(ToQString(logic_.Name));
  ShowNumber(CBGameType, *vGameType, logic_.Type);
  ShowRows();
  // Open leaves at least one sequence, so row 0 exists; selecting it fires the selection signal,
  // which fills the fields.
  SelectRow(0);
  LVSeqs->setFocus();
  const int result = QDialog::exec();
  // Close runs after Save and Cancel alike, emptying the records and the table.
  logic_.Close();
  {
    const QSignalBlocker block(LVSeqs);
    LVSeqs->clear();
  }
  return result;
}

void TEpisodeEdit::accept() {
  // Only the Latin-1 check runs here; the name's quoting and length checks run in Save.
  if (RefusedTyped({Latin1Refusal("The episode name", EBEpName->text())}, "Episode Editor")) return;
  logic_.Name = FromQString(EBEpName->text());
  logic_.Type = vGameType->AsInt();
  // When the logic refuses or fails to write, the window stays open with the edits kept.
  if (logic_.Save()) QDialog::accept();
}

void TEpisodeEdit::reject() {
  // Nothing edited: nothing to save.
  if (!logic_.Changed(FromQString(EBEpName->text()), vGameType->AsInt())) {
    QDialog::reject();
    return;
  }
  switch (MsgBox("Save Episode?", "Episode Editor", MB_YESNOCANCEL | MB_ICONQUESTION)) {
  case IDYES:
    // Yes goes through accept, so a refused or failed save leaves the editor open; Cancel or
    // closing the box does nothing.
    accept();
    break;
  case IDNO:
    QDialog::reject();
    break;
  default:
    break;
  }
}

int TEpisodeEdit::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = LVSeqs->selectedItems();
  // With single selection the first selected item is the only one; none gives -1.
  return selected.isEmpty() ? -1 : LVSeqs->indexOfTopLevelItem(selected.first());
}

void TEpisodeEdit::SelectRow(int i) {
  // An index outside the list gives no item and changes nothing.
  if (QTreeWidgetItem* item = LVSeqs->topLevelItem(i)) {
    LVSeqs->setCurrentItem(item);
    item->setSelected(true);
    LVSeqs->scrollToItem(item);
  }
}

void TEpisodeEdit::ShowRows() {
  // Rebuilding drops the selection without a signal, so callers select a row afterwards.
  const QSignalBlocker block(LVSeqs);
  LVSeqs->clear();
  for (const TJKRec& rec : logic_.Seqs) {
    QStringList texts;
    for (const std::string& text : SequenceRow(rec))
      texts << ToQString(text);
    LVSeqs->addTopLevelItem(new QTreeWidgetItem(texts));
  }
}

void TEpisodeEdit::ShowSeq(int i) {
  // SeqFields gives a default TSeqFields for an index out of range.
  const TSeqFields f = logic_.SeqFields(i);
  vLnum->SetAsInt(f.Rec.line);
  vCDNum->SetAsInt(f.Rec.cd);
  vLevNum->SetAsInt(f.Rec.level);
  CBType->setEditText(ToQString(f.Rec.type));
  EBFname->setText(ToQString(f.Rec.file));
  ShowNumber(CBLPow, *vLPow, f.Rec.lightpow);
  ShowNumber(CBDPow, *vDPow, f.Rec.darkpow);
  vGotoA->SetAsInt(f.Rec.gotoA);
  vGotoB->SetAsInt(f.Rec.gotoB);
  EBLevName->setText(ToQString(f.LevelName));
  MMLevText->setPlainText(ToQString(f.LoadText));
}

TSeqFields TEpisodeEdit::ReadFields() const {
  TSeqFields f;
  f.Rec.line = vLnum->AsInt();
  f.Rec.cd = vCDNum->AsInt();
  f.Rec.level = vLevNum->AsInt();
  f.Rec.type = FromQString(CBType->currentText());
  f.Rec.file = FromQString(EBFname->text());
  f.Rec.lightpow = vLPow->AsInt();
  f.Rec.darkpow = vDPow->AsInt();
  f.Rec.gotoA = vGotoA->AsInt();
  f.Rec.gotoB = vGotoB->AsInt();
  f.LevelName = FromQString(EBLevName->text());
  f.LoadText = FromQString(MMLevText->toPlainText());
  return f;
}

void TEpisodeEdit::LVSeqsChange() {
  const int i = SelectedRow();
  if (i >= 0) ShowSeq(i);
}

void TEpisodeEdit::StoreSeq() {
  const int i = SelectedRow();
  if (i < 0) return;
  // These Latin-1 checks run first; the logic's StoreSeq then checks words, quoting and lengths
  // and may refuse in turn.
  if (RefusedTyped({Latin1Refusal("The type", CBType->currentText()),
                    Latin1Refusal("The file name", EBFname->text()),
                    Latin1Refusal("The level name", EBLevName->text()),
                    Latin1Refusal("The load text", MMLevText->toPlainText())},
                   "Episode Editor"))
    return;
  if (!logic_.StoreSeq(i, ReadFields())) return;
  // Only row i's texts are rewritten, from the record as stored, so the selection and the other
  // rows stay as they are.
  if (QTreeWidgetItem* item = LVSeqs->topLevelItem(i)) {
    const std::array<std::string, 5> texts = SequenceRow(logic_.Seqs[static_cast<size_t>(i)]);
    for (int c = 0; c < 5; ++c)
      item->setText(c, ToQString(texts[static_cast<size_t>(c)]));
  }
}

void TEpisodeEdit::BNAddClick() {
  // Add inserts a default record after the selected one, with line and level one above it, and
  // returns the new index, or -1 without a selection.
  const int i = logic_.Add(SelectedRow());
  if (i < 0) return;
  ShowRows();
  SelectRow(i);
}

void TEpisodeEdit::BNDeleteClick() {
  const int i = logic_.Delete(SelectedRow());
  if (i < 0) return;
  // The row before the removed one is then selected, or row 0 when the first went; removing the
  // only sequence is refused with "Only one left!".
  ShowRows();
  SelectRow(i);
}

void TEpisodeEdit::BNFnameClick() {
  const TPicked<std::string> picked =
      Pickers().PickResource(TResKind::Cutscene, FromQString(EBFname->text()));
  // The type follows the picked file's extension: "x.jkl" gives LEVEL, ".smk" or ".san" gives CUT,
  // and any other keeps the typed type.
  EBFname->setText(ToQString(picked.Value));
  CBType->setEditText(ToQString(TypeOfFile(picked.Value, FromQString(CBType->currentText()))));
}

void TEpisodeEdit::BNEditStringsClick() {
  // The string editor is given the logic's table, the one Save writes.
  strEdit_->EditStrings(logic_.Strings);
}

void TEpisodeEdit::BNCreateCogClick() {
  // The COG comes from the selected row as stored, not from unstored fields; a LEVEL row with
  // level 3 gets goal base 3000, and a COG for the open level's own file is added to the level
  // once.
  logic_.CreateStartupCog(SelectedRow());
}

} // namespace mox
