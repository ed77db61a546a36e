// The item editor's buttons: a template value added to or removed from the current thing and
// the selected things, and a thing's position or a frame copied and pasted as frame text.

#include "windows/itemeditor/ItemEdit.h"

#include "editor/main/MoxMain.h"
#include "editor/ops/Frames.h"
#include "editor/selection/LevelLookup.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "windows/itemeditor/ItemEditCommon.h"
#include "windows/itemeditor/ItemEditText.h"

namespace mox {

namespace {

// The main window's current thing is in the thing multiselection while this lives; an entry it
// added is removed again.
class TWithCurrentThing {
public:
  explicit TWithCurrentThing(TMoxMain& main) : main_(main), th_(main.CurTH) {
    added_ = !WasPresent(main_.THSel.AddTH(th_));
  }
  ~TWithCurrentThing() {
    if (added_) main_.THSel.DeleteN(main_.THSel.FindTH(th_));
  }
  TWithCurrentThing(const TWithCurrentThing&) = delete;
  TWithCurrentThing& operator=(const TWithCurrentThing&) = delete;

private:
  TMoxMain& main_;
  int th_;
  bool added_ = false;
};

} // namespace

void TItemEdit::BNAddClick() {
  fields.DoneEdit();
  TThing* shown = Thing();
  if (!shown) return;
  std::string name = "THINGFLAGS";
  {
    TDialogScope dialog(*this);
    if (!main_.View().InputQuery("Value name", "Enter value name", name)) return;
  }
  name = std::string(TrimBlanks(name));
  // A value is written as name=text, one word in the level's files.
  const std::string fault = NameFault(name);
  if (!IsOneWord(name) || name.find('=') != std::string::npos || !fault.empty()) {
    PanMessage(mkWarning,
               "Not a value name: " + QuotedText(name) + (fault.empty() ? "" : " ") + fault);
    return;
  }
  bool shownChanged = false;
  {
    TCommitUndo undo("Add thing value(s)");
    TWithCurrentThing current(main_);
    for (int i = 0; i < main_.THSel.Count(); ++i) {
      TThing* t = ThingAt(main_.THSel.GetTH(i));
      if (!t) continue;
      hooks::SaveUndoForThing(t, ucChanged);
      auto v = std::make_unique<TTplValue>();
      if (TemplateLib)
        if (const TTplValue* p = TemplateLib->GetTPLField(t->Template, name)) v->Assign(*p);
      v->Name = name;
      v->vtype = GetTplValueType(name);
      v->tpltype = GetTplType(name);
      t->vals.Add(std::move(v));
      main_.ThingChanged(t);
      shownChanged = shownChanged || t == shown;
    }
  }
  if (!shownChanged || page_ != TItemPage::Thing) return;
  const int last = shown->vals.Count() - 1;
  fields.AddFieldStr(name, kThingValueId + last, shown->vals.GetItem(last)->AsString());
  fields.DoneAdding();
}

void TItemEdit::BNRemoveClick() {
  fields.DoneEdit();
  TThing* shown = Thing();
  const int index = fields.grid.Row() - kThingValueRow;
  if (!shown || page_ != TItemPage::Thing || index < 0 || index >= shown->vals.Count()) return;
  const std::string name = shown->vals.GetItem(index)->Name;
  const int k = OccurrenceOf(*shown, index);
  {
    TWithCurrentThing current(main_);
    TCommitUndo undo("Remove thing value(s)");
    for (int i = 0; i < main_.THSel.Count(); ++i) {
      TThing* t = ThingAt(main_.THSel.GetTH(i));
      if (!t) continue;
      const int j = NthValueNamed(*t, name, k);
      if (j < 0) continue;
      hooks::SaveUndoForThing(t, ucChanged);
      t->vals.Delete(j);
      main_.ThingChanged(t);
    }
  }
  LoadThing(shown);
}

void TItemEdit::BNAsFrameClick() {
  fields.DoneEdit();
  double n[6];
  if (main_.MapMode == mmThing) {
    const TThing* t = Thing();
    if (!t) return;
    n[0] = t->X, n[1] = t->Y, n[2] = t->Z, n[3] = t->PCH, n[4] = t->YAW, n[5] = t->ROL;
  } else if (main_.MapMode == mmFrame) {
    const TTplValue* v = FrameValue();
    if (!v) return;
    v->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  } else {
    return;
  }
  view_.SetClipboardText(FrameText(n[0], n[1], n[2], n[3], n[4], n[5], 5));
}

void TItemEdit::BNPasteClick() {
  std::vector<std::optional<double>> pasted;
  if (!ParseFrameText(view_.ClipboardText(), pasted)) return;
  auto paste = [&pasted](double* const(&n)[6]) {
    for (int i = 0; i < 6; ++i)
      if (pasted[static_cast<size_t>(i)]) *n[i] = *pasted[static_cast<size_t>(i)];
  };
  if (main_.MapMode == mmThing) {
    TThing* t = Thing();
    if (!t) return;
    paste({&t->X, &t->Y, &t->Z, &t->PCH, &t->YAW, &t->ROL});
    main_.ThingChanged(t);
  } else if (main_.MapMode == mmFrame) {
    TTplValue* v = FrameValue();
    if (!v) return;
    double n[6];
    v->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
    paste({&n[0], &n[1], &n[2], &n[3], &n[4], &n[5]});
    v->SetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
    main_.LevelChanged();
  } else {
    return;
  }
  main_.UpdateItemEditor();
  main_.View().Invalidate();
}

} // namespace mox
