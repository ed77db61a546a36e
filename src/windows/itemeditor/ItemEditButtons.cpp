// The item editor's buttons: a template value added to or removed from the current thing and
// the selected things, and a thing's position or a frame copied and pasted as frame text.

#include "windows/itemeditor/ItemEdit.h"

#include "editor/main/MoxMain.h"
#include "editor/ops/Frames.h"
#include "editor/selection/LevelLookup.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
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
  std::string fault;
  {
    TDialogScope dialog(*this);
    if (!view_.InputQuery("Value name", "Enter value name", name, fault)) return;
  }
  name = std::string(TrimBlanks(name));
  // A value is written as name=text, one word in the level's files.
  if (fault.empty())
    fault = name.empty() ? "is empty" : TextFault(TTextField::ThingValueName, name);
  if (!fault.empty()) {
    PanMessage(mkWarning, "Not a value name: " + QuotedText(name) + " " + fault);
    return;
  }
  // The new value of a thing: its template's parameter of that name, when it has one.
  const auto newValue = [&name](const TThing& t) {
    auto v = std::make_unique<TTplValue>();
    if (TemplateLib)
      if (const TTplValue* p = TemplateLib->GetTPLField(t.Template, name)) v->Assign(*p);
    v->Name = name;
    v->vtype = GetTplValueType(name);
    v->tpltype = GetTplType(name);
    return v;
  };
  {
    // Each value is a field of its thing's line in the JKL, which the game reads only so long
    // and of so many fields: the value goes to every thing or to none.
    TWithCurrentThing current(main_);
    const bool mots = Level && Level->MotsFormat;
    for (int i = 0; i < main_.THSel.Count(); ++i) {
      const TThing* t = ThingAt(main_.THSel.GetTH(i));
      if (!t) continue;
      TThing trial;
      trial.Assign(*t);
      trial.vals.Add(newValue(*t));
      const std::string fault =
          JklLineFault(JklThingLine(trial, t->num, t->Sec ? t->Sec->num : -1, mots), mots);
      if (fault.empty()) continue;
      PanMessage(mkWarning, Format("Can't add the value: the line of thing %d in the JKL would be "
                                   "unreadable: it ",
                                   t->num) +
                                fault);
      return;
    }
  }
  bool shownChanged = false;
  {
    TCommitUndo undo("Add thing value(s)");
    TWithCurrentThing current(main_);
    for (int i = 0; i < main_.THSel.Count(); ++i) {
      TThing* t = ThingAt(main_.THSel.GetTH(i));
      if (!t) continue;
      hooks::SaveUndoForThing(t, ucChanged);
      t->vals.Add(newValue(*t));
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
  const std::string clip = view_.ClipboardText();
  if (!ParseFrameText(clip, pasted)) return;
  // Only numbers the level's files hold are pasted.
  for (const std::optional<double>& p : pasted)
    if (p && !IsWritableNumber(*p)) {
      PanMessage(mkWarning, "Not a valid frame: " + QuotedText(clip) + " " + NumberFault(*p));
      return;
    }
  auto paste = [&pasted](double* const(&n)[6]) {
    for (int i = 0; i < 6; ++i)
      if (pasted[static_cast<size_t>(i)]) *n[i] = *pasted[static_cast<size_t>(i)];
  };
  if (main_.MapMode == mmThing) {
    TThing* t = Thing();
    if (!t) return;
    if (!LineHolds(
            *t,
            [&](TThing& c) {
              paste({&c.X, &c.Y, &c.Z, &c.PCH, &c.YAW, &c.ROL});
            },
            "frame", clip, true))
      return;
    paste({&t->X, &t->Y, &t->Z, &t->PCH, &t->YAW, &t->ROL});
    main_.ThingChanged(t);
  } else if (main_.MapMode == mmFrame) {
    TTplValue* v = FrameValue();
    if (!v) return;
    double n[6];
    v->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
    paste({&n[0], &n[1], &n[2], &n[3], &n[4], &n[5]});
    // The frame's text with the pasted numbers must still be a value the game takes.
    TTplValue trial;
    trial.Assign(*v);
    trial.SetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
    if (const std::string fault = SetValueFault(trial.vtype, trial.String); !fault.empty()) {
      PanMessage(mkWarning, "Not a valid frame: " + QuotedText(trial.String) + " " + fault);
      return;
    }
    if (const int i = frameThing_->vals.IndexOf(v); i >= 0) {
      const auto change = [&](TThing& c) { c.vals.GetItem(i)->String = trial.String; };
      if (!LineHolds(*frameThing_, change, "frame", trial.String, true)) return;
    }
    v->String = trial.String;
    main_.LevelChanged();
  } else {
    return;
  }
  main_.UpdateItemEditor();
  main_.View().Invalidate();
}

} // namespace mox
