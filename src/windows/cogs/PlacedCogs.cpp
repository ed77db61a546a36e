#include "windows/cogs/PlacedCogs.h"

#include "editor/main/MoxMain.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/formats/level/WriteGuards.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "windows/pickers/Pickers.h"

#include <filesystem>
#include <memory>
#include <utility>

namespace mox {

namespace {

constexpr char kBoxCaption[] = "MOX";
constexpr char kCaption[] = "Placed Cogs";

// What a COG stores in the level files: its values' names, COG types and file texts.
std::string StoredText(const TCOG& cog) {
  std::string text;
  for (const TCOGValue* v : cog.vals)
    text += v->Name + ':' + std::to_string(v->cogtype) + '=' + v->AsString() + '\n';
  return text;
}

// A new value of the script's symbol: the text a value of the COG had (none when it had none), read
// as the level's files read it, so that a text the symbol's type would give back otherwise (an int
// "12.7") is kept as it is, as a save and a reopen keep it; else, and for an empty text the type
// does not read, the symbol's own text.
std::unique_ptr<TCOGValue> ValueOf(const TCOGValue& symbol, const std::string* text) {
  auto v = std::make_unique<TCOGValue>();
  v->Assign(symbol);
  if (!text || (!v->ValAsRead(*text) && text->empty())) v->Val(symbol.AsString());
  return v;
}

// Why the script's symbols cannot be the values of a placed COG, or empty when they can: each
// value is a field of the COG's line in the JKL, which holds only so many, and the project file
// keeps each value by its name.
std::string ScriptFault(const TCOGFile& script, bool mots) {
  const int most = MaxCogValues(mots);
  if (script.GetCount() > most)
    return Format("its script has %d values, more than the %d a COG's line in the JKL holds",
                  script.GetCount(), most);
  for (int k = 0; k < script.GetCount(); ++k) {
    const std::string& name = script.GetItem(k)->Name;
    if (const std::string fault = TextFault(TTextField::CogValueName, name); !fault.empty())
      return "its value name " + QuotedText(name) + " " + fault;
  }
  return {};
}

// Why the COG, at position n, would have a line in the JKL that the game cannot read, or empty.
std::string LineFault(const TCOG& cog, int n, bool mots) {
  const std::string fault = JklLineFault(JklCogLine(cog, n), mots);
  return fault.empty() ? fault : "its line in the JKL would be unreadable: it " + fault;
}

// The resource picker's kind for the values of each COG type it picks.
constexpr std::pair<uint8_t, TResKind> kPickerKinds[] = {
    {ctAI, TResKind::AI},          {ctKeyframe, TResKind::KEY}, {ctMaterial, TResKind::MAT},
    {ctModel, TResKind::Model3DO}, {ctSound, TResKind::Wav},    {ctTemplate, TResKind::Template}};

// The picker's kind for a value of that COG type; false for the types it does not pick.
bool PickerKind(int cogType, TResKind& kind) {
  for (const auto& [type, k] : kPickerKinds)
    if (type == cogType) {
      kind = k;
      return true;
    }
  return false;
}

// The grid's label of a value.
std::string ValueLabel(const TCOGValue& v) {
  return v.Name + " (" + GetCOGTypeName(v.cogtype) + ")";
}

// The window's caption while the grid shows COG i.
std::string ShownCaption(int i, const TCOG& cog) {
  return Format("Placed Cogs - COG %d: %s", i, cog.FileName);
}

// Sets a flag for the lifetime of the guard.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagGuard() { flag_ = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& flag_;
};

} // namespace

TCogRow CogRow(const TCOG& cog) {
  TCogRow row{cog.FileName, {}};
  for (const TCOGValue* v : cog.vals)
    row.Parameters += ' ' + v->Name + '=' + v->AsString();
  return row;
}

bool IsPlainCogFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

TPlacedCogs::TPlacedCogs(TMoxMain& main, IFieldGrid& grid) : Fields(grid), main_(main) {
  Fields.OnDoneEdit = [this](TFieldInfo& row) { return ValueChanged(row); };
  Fields.OnDblClick = [this](TFieldInfo& row) { ValueDblClick(row); };
  main_.Parts.GotoCog = [this](int i) { GotoCog(i); };
  main_.Parts.UpdateCog = [this](int i) { UpdateCog(i); };
  main_.Parts.FollowCogs = [this] { FollowLevel(); };
  main_.FileParts.RefreshCogList = [this] { RefreshList(); };
  main_.UpdateMenuStates();
}

TPlacedCogs::~TPlacedCogs() {
  main_.Parts.GotoCog = nullptr;
  main_.Parts.UpdateCog = nullptr;
  main_.Parts.FollowCogs = nullptr;
  main_.FileParts.RefreshCogList = nullptr;
  main_.UpdateMenuStates();
}

TCOG* TPlacedCogs::ShownCog() const {
  if (!Level || shown_ < 0 || shown_ >= Level->Cogs.Count()) return nullptr;
  return Level->Cogs.GetItem(shown_);
}

void TPlacedCogs::ClearGrid() {
  Fields.Reset();
  Fields.grid.SetRowCount(0);
  shown_ = -1;
}

// ---- the list ----

void TPlacedCogs::RefreshList() {
  ClearGrid();
  if (!view_) {
    Fields.DoneAdding();
    return;
  }
  std::vector<TCogRow> rows;
  if (Level)
    for (const TCOG* cog : Level->Cogs)
      rows.push_back(CogRow(*cog));
  view_->ShowRows(rows);
  if (!rows.empty()) view_->SelectRow(0);
  LVCOGsChange();
}

void TPlacedCogs::UpdateCog(int i) {
  if (!view_ || !Level || i < 0 || i >= Level->Cogs.Count()) return;
  view_->SetRow(i, CogRow(*Level->Cogs.GetItem(i)));
  if (i == shown_) ShowValues();
}

void TPlacedCogs::FollowLevel() {
  // A value being applied rewrites its own row and cell when it is taken.
  if (!view_ || applying_) return;
  const int count = Level ? Level->Cogs.Count() : 0;
  if (count != view_->RowCount()) {
    RefreshList();
    return;
  }
  for (int i = 0; i < count; ++i)
    UpdateCog(i);
}

void TPlacedCogs::GotoCog(int i) {
  if (!view_ || !Level || i < 0 || i >= Level->Cogs.Count()) return;
  if (view_->SelectedRow() != i) {
    view_->SelectRow(i);
    LVCOGsChange();
  }
  view_->ShowAndFocusList();
}

void TPlacedCogs::FillGrid(int i) {
  const TCOG* cog = Level->Cogs.GetItem(i);
  view_->SetCaption(ShownCaption(i, *cog));
  for (int j = 0; j < cog->vals.Count(); ++j) {
    const TCOGValue* v = cog->vals.GetItem(j);
    Fields.AddFieldStr(ValueLabel(*v), j, v->AsMoxString());
  }
  shown_ = i;
}

void TPlacedCogs::LVCOGsChange() {
  // What is typed belongs to the COG shown so far.
  SGValsExit();
  ClearGrid();
  const int i = view_ ? view_->SelectedRow() : -1;
  if (Level && i >= 0 && i < Level->Cogs.Count())
    FillGrid(i);
  else if (view_)
    view_->SetCaption(kCaption);
  Fields.DoneAdding();
}

void TPlacedCogs::ShowValues() {
  const TCOG* cog = ShownCog();
  if (!cog || !view_) return;
  bool same = Fields.Count() == cog->vals.Count();
  for (int j = 0; same && j < cog->vals.Count(); ++j)
    same = Fields.GetField(j).id == j &&
           Fields.grid.Cell(0, Fields.GetField(j).row) == ValueLabel(*cog->vals.GetItem(j));
  if (!same) {
    const int i = shown_;
    ClearGrid();
    FillGrid(i);
    Fields.DoneAdding();
    return;
  }
  view_->SetCaption(ShownCaption(shown_, *cog));
  for (int j = 0; j < cog->vals.Count(); ++j) {
    TFieldInfo& field = Fields.GetField(j);
    const std::string text = cog->vals.GetItem(j)->AsMoxString();
    if (field.s == text) continue;
    field.s = text;
    field.SetS(text);
  }
}

void TPlacedCogs::SGValsExit() {
  // A message box of the value being applied takes the focus; that is no new exit.
  if (applying_ || !ShownCog()) return;
  Fields.DoneEdit();
}

// ---- the buttons ----

void TPlacedCogs::BNAddClick() {
  if (!Level) return;
  SGValsExit();
  const std::string name = Pickers().PickResource(TResKind::COG, "").Value;
  if (name.empty()) return;
  // The script's name is one word of the level's files, as any name.
  if (const std::string fault = TextFault(TTextField::CogScript, name); !fault.empty()) {
    PanMessage(mkError, "Not a COG script name: " + QuotedText(name) + " " + fault);
    return;
  }
  TCOGFile script;
  script.LoadNoLocals(name);
  std::string fault = ScriptFault(script, Level->MotsFormat);
  auto cog = std::make_unique<TCOG>();
  cog->FileName = name;
  for (int k = 0; fault.empty() && k < script.GetCount(); ++k)
    cog->vals.Add(ValueOf(*script.GetItem(k), nullptr));
  if (fault.empty()) fault = LineFault(*cog, Level->Cogs.Count(), Level->MotsFormat);
  if (!fault.empty()) {
    PanMessage(mkError, "Can't place the COG " + name + ": " + fault);
    return;
  }
  Level->Cogs.Add(std::move(cog));
  main_.LevelChanged();
  RefreshList();
  if (view_) {
    view_->SelectRow(Level->Cogs.Count() - 1);
    LVCOGsChange();
  }
}

void TPlacedCogs::BNDeleteClick() {
  if (!Level || !view_) return;
  const int i = view_->SelectedRow();
  if (i < 0 || i >= Level->Cogs.Count()) return;
  // What is typed for the COG that goes goes with it.
  ClearGrid();
  Level->Cogs.Delete(i);
  main_.LevelChanged();
  RefreshList();
}

void TPlacedCogs::BNRefreshClick() {
  if (!Level) return;
  SGValsExit();
  bool changed = false;
  for (int n = 0; n < Level->Cogs.Count(); ++n) {
    TCOG* cog = Level->Cogs.GetItem(n);
    // A script that cannot be read is told and keeps its COG's values; the others go on.
    TCOGFile script;
    try {
      script.LoadNoLocals(cog->FileName);
    } catch (const EMoxError& e) {
      // The resource search has already warned about a file it cannot find.
      const std::string reason = e.what();
      PanMessage(mkWarning,
                 "COG " + cog->FileName + " is not refreshed; it keeps its values" +
                     (reason.starts_with("Can't find file anywhere") ? "" : ": " + reason));
      continue;
    }
    if (const std::string fault = ScriptFault(script, Level->MotsFormat); !fault.empty()) {
      PanMessage(mkWarning,
                 "COG " + cog->FileName + " is not refreshed; it keeps its values: " + fault);
      continue;
    }
    // The old texts by name, from the last value to the first: of values with the same name
    // the last one counts.
    std::vector<std::pair<std::string, std::string>> old;
    for (int j = cog->vals.Count() - 1; j >= 0; --j) {
      const TCOGValue* v = cog->vals.GetItem(j);
      old.emplace_back(v->Name, v->AsString());
    }
    TCOG fresh;
    fresh.FileName = cog->FileName;
    for (int k = 0; k < script.GetCount(); ++k) {
      const TCOGValue& symbol = *script.GetItem(k);
      const std::string* text = nullptr;
      for (const auto& [name, value] : old)
        if (SameText(name, symbol.Name)) {
          text = &value;
          break;
        }
      TCOGValue* v = fresh.vals.Add(ValueOf(symbol, text));
      v->Resolve(*Level);
    }
    if (const std::string fault = LineFault(fresh, n, Level->MotsFormat); !fault.empty()) {
      PanMessage(mkWarning,
                 "COG " + cog->FileName + " is not refreshed; it keeps its values: " + fault);
      continue;
    }
    const std::string before = StoredText(*cog);
    cog->vals.Clear();
    while (fresh.vals.Count() > 0)
      cog->vals.Add(fresh.vals.Take(0));
    changed = changed || StoredText(*cog) != before;
  }
  if (changed) main_.LevelChanged();
  RefreshList();
}

void TPlacedCogs::BNEditClick() {
  if (!Level || !view_) return;
  const int i = view_->SelectedRow();
  if (i < 0 || i >= Level->Cogs.Count()) return;
  const std::string name = Level->Cogs.GetItem(i)->FileName;
  // The name comes from the level file: only a file of the project folder is ever opened.
  if (!IsPlainCogFileName(name)) {
    PanMessage(mkError, "The COG's file name is not a plain file name - can't edit: " + name);
    return;
  }
  std::string path;
  if (!ProjectDir.empty()) {
    if (GameDiskFileExists(ProjectDir + name))
      path = ProjectDir + name;
    else if (GameDiskFileExists(ProjectDir + "cog\\" + name))
      path = ProjectDir + "cog\\" + name;
  }
  if (path.empty()) {
    PanMessage(mkError, "The file is not in the project directory - can't edit");
    return;
  }
  // An absolute path, so that the opener never reads it as one of its options.
  std::error_code ec;
  std::filesystem::path disk = std::filesystem::absolute(ResolveDiskPath(path), ec);
  if (ec) disk = ResolveDiskPath(path);
  if (!main_.View().StartProgram("xdg-open", {disk.string()}).empty())
    PanMessage(mkError, "No programm is associated with COGs!");
}

void TPlacedCogs::BNGetSelClick() {
  if (!Level) return;
  const int i = view_ ? view_->SelectedRow() : -1;
  if (i < 0 || i >= Level->Cogs.Count()) {
    MsgBox("No COG selected", kBoxCaption, MB_OK);
    return;
  }
  SGValsExit();
  TCOG* cog = ShownCog();
  const int r = Fields.grid.Row();
  if (!cog || shown_ != i || r < 0 || r >= Fields.Count() ||
      Fields.GetField(r).id >= cog->vals.Count()) {
    MsgBox("No COG value selected", kBoxCaption, MB_OK);
    return;
  }
  const int k = Fields.GetField(r).id;
  TCOGValue* v = cog->vals.GetItem(k);
  if (v->cogtype != ctSector && v->cogtype != ctSurface && v->cogtype != ctThing) {
    MsgBox("It only works for sector/surface and thing entries", kBoxCaption, MB_OK);
    return;
  }
  void* item = main_.GetItemForCog(v->cogtype);
  if (!item) return;
  // The item's number is written on the COG's line in the JKL, which the game reads only so long.
  if (const std::string fault = CogReferenceFault(*cog, i, k, item, Level->MotsFormat);
      !fault.empty()) {
    PanMessage(mkError, Format("Can't assign the item to value %s in cog %s: %s", v->Name,
                               cog->FileName, fault));
    return;
  }
  if (v->obj != item || v->asRead) {
    v->obj = item;
    v->asRead = false;
    main_.LevelChanged();
  }
  UpdateCog(i);
}

// ---- the grid ----

bool TPlacedCogs::ValueChanged(TFieldInfo& row) {
  TCOG* cog = ShownCog();
  if (!cog || row.id < 0 || row.id >= cog->vals.Count()) return false;
  TFlagGuard applying(applying_);
  TCOGValue* v = cog->vals.GetItem(row.id);
  const std::string text = row.GetS();
  // The text a level file gave the value, taken back as the grid shows it, keeps it as it was
  // read, as its type's reader would give it back otherwise.
  if (v->asRead && text == v->String && row.CellFault().empty()) return true;
  const std::string before = v->AsString();
  const std::string valuesBefore = CogValuesFault(*cog);
  const void* beforeObj = v->obj;
  // The level's files hold a value as one word of at most MaxValueLength characters, its number
  // one they write back, and their text is Latin-1: any other text is refused as one that does
  // not convert, with its fault. A reference is read as numbers (a surface's as two words).
  std::string fault = row.CellFault();
  if (fault.empty() && !v->IsReference()) fault = CogValueFault(v->cogtype, v->vtype, text);
  const auto refuse = [&] {
    const std::string shown = fault.empty() ? text : QuotedText(text) + " " + fault;
    PanMessage(mkError, Format("Invalid value for %s: %s", GetCOGTypeName(v->cogtype), shown));
    return false;
  };
  const int32_t oldInt = v->Int;
  const double oldDouble = v->Double;
  const std::string oldString = v->String;
  const bool oldAsRead = v->asRead;
  if (!fault.empty() || !v->MoxVal(text, *Level)) return refuse();
  // The COG's values are written on its line in the JKL, which the game reads only so long, each
  // in its place: one given after an empty one would take the empty one's place.
  fault = JklLineFault(JklCogLine(*cog, shown_), Level->MotsFormat);
  if (!fault.empty())
    fault = "would leave the COG's line in the JKL unreadable: it " + fault;
  else if (const std::string values = NewCogValuesFault(*cog, valuesBefore); !values.empty())
    fault = "would leave the COG's values unwritable to the JKL: " + values;
  if (!fault.empty()) {
    v->Int = oldInt;
    v->Double = oldDouble;
    v->String = oldString;
    v->asRead = oldAsRead;
    v->obj = const_cast<void*>(beforeObj);
    return refuse();
  }
  if (v->AsString() != before || v->obj != beforeObj) {
    main_.LevelChanged();
    UpdateCog(shown_);
  }
  return true;
}

void TPlacedCogs::ValueDblClick(TFieldInfo& row) {
  TCOG* cog = ShownCog();
  if (!cog || row.id < 0 || row.id >= cog->vals.Count()) return;
  const TCOGValue* v = cog->vals.GetItem(row.id);
  const std::string text = row.GetS();
  TResKind kind{};
  if (PickerKind(v->cogtype, kind)) {
    // The picked name waits in the cell until the row's edit is accepted.
    row.SetS(Pickers().PickResource(kind, text).Value);
    return;
  }
  int32_t n = 0;
  switch (v->cogtype) {
  case ctCog:
    // The grid is refilled when another COG is selected: row is not used after this.
    if (!TrimBlanks(text).empty() && ValInt(text, n)) GotoCog(n);
    break;
  case ctSector:
    if (ValInt(text, n) && n >= 0) main_.GotoSector(n);
    break;
  case ctThing:
    if (ValInt(text, n) && n >= 0) main_.GotoThing(n);
    break;
  case ctSurface: {
    int32_t sc = -1, sf = -1;
    if (SScanF(text, "%d %d", sc, sf) && sc >= 0) main_.GotoSurface(sc, sf);
    break;
  }
  default:
    break;
  }
}

} // namespace mox
