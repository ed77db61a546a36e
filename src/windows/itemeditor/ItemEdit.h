#pragma once
// The item editor's logic: the properties of the current item of the map editor's edit mode
// (sector, surface, vertex, thing, edge, light or thing frame) as rows of the property grid,
// each read from the item, validated and written back to the item shown and then to every item
// of the same kind in the main window's multiselection, inside the page's undo record and with
// its change notifications; the rows' pickers; the COG values that refer to the item; a thing's
// template values added and removed; a position copied and pasted as frame text.
//
// The item shown is kept with its identity and checked against the level before every use, so
// an edit after the item was deleted or the level replaced touches nothing.
//
// It reaches its window through IItemEditView, the grid through IFieldGrid, the main window
// through TMoxMain and the pickers through Pickers(); none of them is owned.

#include "editor/selection/Selection.h"
#include "level/formats/level/WriteGuards.h"
#include "windows/common/FieldEdit.h"
#include "windows/itemeditor/ItemEditView.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

class TCOG;
class TJKSector;
class TJKSurface;
class TJKVertex;
class TMoxLight;
class TMoxMain;
class TThing;
class TTplValue;

// The window's caption while it shows no item.
inline constexpr char kItemEditCaption[] = "ItemEdit";

// The page the grid shows, after the load that filled it.
enum class TItemPage { None, Sector, Surface, Vertex, Thing, Edge, Light, Frame };

// Grid row of a thing's first template value.
inline constexpr int kThingValueRow = 9;
// Row id of a thing's template value i: kThingValueId + i.
inline constexpr int kThingValueId = 20;

class TItemEdit : public IItemEditorView {
public:
  TItemEdit(TMoxMain& main, IFieldGrid& grid, IItemEditView& view);
  ~TItemEdit() override;
  TItemEdit(const TItemEdit&) = delete;
  TItemEdit& operator=(const TItemEdit&) = delete;

  // ---- Loading: caption, rows, the page's callbacks, and the window shown ----
  void LoadSector(TJKSector* sector);
  void LoadSurface(TJKSurface* surface);
  void LoadVertex(TJKVertex* vertex);
  void LoadThing(TThing* thing);
  void LoadEdge(TJKSurface* surface, int edge);
  // A light index outside the list shows only the caption.
  void LoadLight(int light);
  // Value index below 0: the thing's frame count as a read-only row.
  void LoadFrame(int thing, int value);
  // Empties the grid, the COG list and the summary and hides the buttons; no page is shown.
  void Reset();
  // No item: the window's own caption over an empty grid. A load of no item (a mode whose list
  // is empty) shows this.
  void ShowNoItem();
  // The "Used in Cogs" list: per COG of the level the first value of that COG type whose object
  // is the item, as "file\value".
  void FillCogRefs(int cogType, const void* item);

  // IItemEditorView: the main window hands over the current item.
  void EditSector(TJKSector* sector) override { LoadSector(sector); }
  void EditSurface(TJKSurface* surface) override { LoadSurface(surface); }
  void EditVertex(TJKVertex* vertex) override { LoadVertex(vertex); }
  void EditThing(TThing* thing) override { LoadThing(thing); }
  void EditEdge(TJKSurface* surface, int edge) override { LoadEdge(surface, edge); }
  void EditLight(int light) override { LoadLight(light); }
  void EditFrame(int thing, int value) override { LoadFrame(thing, value); }
  void HideItemEditor() override;
  bool IsItemEditorShown() const override;

  // ---- The 3D preview's double click: the template (material) picker of the thing (surface)
  // shown, applied at once ----
  void PickThingTemplate();
  void PickSurfaceMaterial();

  // ---- The window's events ----
  // Activation reloads the current item; deactivation applies a pending edit.
  void FormActivate();
  void FormDeactivate();
  // The buttons.
  void BNAddClick();
  void BNRemoveClick();
  void BNAsFrameClick();
  void BNPasteClick();
  // A line of the "Used in Cogs" list: its COG in the Placed COGs window.
  void LBCogsDblClick(int line);

  // ---- The setters of each page: the text applied to one item, with its undo snapshot and
  // notification; true when the item took it. With apply false they only answer whether the
  // item would take it, and change, notify and tell nothing. A text that does not convert is
  // refused silently; one the level's files cannot hold (a number they cannot write back, a
  // name that is not a word of its field, a text too long) is refused with a Warning that names
  // the fault ----
  bool SetSector(TJKSector* s, int id, const std::string& text, bool apply = true);
  bool SetSurface(TJKSurface* f, int id, const std::string& text, bool apply = true);
  bool SetVertex(TJKVertex* v, int id, const std::string& text, bool apply = true);
  // Ids below kThingValueId.
  bool SetThing(TThing* t, int id, const std::string& text, bool apply = true);
  // The k-th value (from 0) named `name` (any case) of the thing.
  bool SetThingValue(TThing* t, const std::string& name, int k, const std::string& text,
                     bool apply = true);
  bool SetLight(TMoxLight* l, int id, const std::string& text, bool apply = true);
  // With the thing that holds the value, the thing's line in the JKL is checked too, and the
  // thing's undo snapshot taken, as for its other values.
  bool SetFrame(TTplValue* value, int id, const std::string& text, bool apply = true,
                TThing* owner = nullptr);
  // Whether the thing, changed as change changes a copy of it, keeps a line in the JKL that the
  // game reads; when it would not and apply, a Warning tells why (for each thing: every thing
  // has a line of its own). `what` and `text` name the value that would change it.
  bool LineHolds(const TThing& t, const std::function<void(TThing&)>& change,
                 const std::string& what, std::string_view text, bool apply);

  TItemPage Page() const { return page_; }
  // The items last loaded of each kind, when they are still in the level; else none.
  TJKSector* Sector() const;
  TJKSurface* Surface() const;
  TJKVertex* Vertex() const;
  TThing* Thing() const;
  TMoxLight* Light() const;
  TTplValue* FrameValue() const;

  TFieldEdit fields;

private:
  // The commit of the page shown: its undo record, the item shown, then the multiselection of
  // its kind. A text typed with a character outside Latin-1 is refused first.
  bool RowDoneEdit(TFieldInfo& row);
  // Whether the fault refuses the text (none: it does not); told when apply.
  bool Refused(const std::string& what, std::string_view text, const std::string& fault,
               bool apply);
  // The Warning "Not a valid <what>: "<text>" <fault>", unless the commit is setting the items
  // of the multiselection, whose refusals only repeat that of the item shown.
  void Tell(const std::string& what, std::string_view text, const std::string& fault);
  // A row's text as a number the files hold, a number kept as a single, three numbers, the name
  // of a text field (its outer blanks dropped) and a layer's name; false
  // when it is none.
  bool NumberOf(const std::string& text, double& d, bool apply);
  bool SingleOf(const std::string& text, float& f, bool apply);
  bool TripleOf(const std::string& text, double (&n)[3], bool apply);
  bool NameOf(TTextField field, const std::string& text, std::string& name, bool apply);
  bool LayerNameOf(const std::string& text, bool apply);
  bool SectorDoneEdit(TFieldInfo& row);
  bool SurfaceDoneEdit(TFieldInfo& row);
  bool VertexDoneEdit(TFieldInfo& row);
  bool ThingDoneEdit(TFieldInfo& row);
  bool LightDoneEdit(TFieldInfo& row);
  bool FrameDoneEdit(TFieldInfo& row);
  // The row's picker on the page shown, when it has one: it writes its result into the row's
  // cell only.
  void RowDblClick(TFieldInfo& row);
  // The picker of row id 1 of the page (the thing's template, the surface's material) on the
  // item last loaded of its kind, applied at once.
  void PickAndApply(TItemPage page);
  // A load: the caption and the window's other parts emptied, then the page's rows collected
  // and shown; an item shown again keeps its grid and takes the new values in place.
  void Begin(const std::string& caption);
  void Row(const std::string& label, int id, const std::string& text);
  void RowHex(const std::string& label, int id, int32_t value);
  void RowInt(const std::string& label, int id, int32_t value);
  void RowFloat(const std::string& label, int id, double value);
  void Show(TItemPage page, const void* item);
  // Finishes a load: the callbacks of the page, DoneAdding and the window shown.
  void Finish(TItemPage page);
  // The row of that id in the grid, or -1.
  int RowOfId(int id) const;
  // The colour dialog on a colour row's three numbers.
  void PickColorRow(TFieldInfo& row);
  // A layer row's text as a layer of the level (appended when missing).
  int AddLayer(const std::string& name);
  // Marks one of the editor's own modal dialogs (a picker, the colour dialog, the input query)
  // as open for its lifetime: the window's deactivation then applies nothing, and the
  // activation that follows the dialog keeps what it wrote into the grid.
  class TDialogScope {
  public:
    explicit TDialogScope(TItemEdit& edit);
    ~TDialogScope();
    TDialogScope(const TDialogScope&) = delete;
    TDialogScope& operator=(const TDialogScope&) = delete;

  private:
    TItemEdit& edit_;
  };

  TMoxMain& main_;
  IItemEditView& view_;
  TItemPage page_ = TItemPage::None;
  // The item whose rows the grid shows (none for a read-only page), and the rows of a load.
  const void* shown_ = nullptr;
  struct TRowText {
    std::string label;
    int id;
    std::string text;
    bool decimal = false; // a number with decimals (TFieldInfo::decimal)
  };
  std::vector<TRowText> newRows_;
  // The items last loaded, with what identifies them in the level.
  TJKSector* sector_ = nullptr;
  int sectorID_ = -1;
  TJKSurface* surface_ = nullptr;
  int surfaceSectorID_ = -1;
  TJKVertex* vertex_ = nullptr;
  int vertexSectorID_ = -1;
  TThing* thing_ = nullptr;
  int thingID_ = -1;
  TMoxLight* light_ = nullptr;
  int lightID_ = -1;
  TTplValue* frameValue_ = nullptr;
  TThing* frameThing_ = nullptr;
  int frameThingID_ = -1;
  // The COG of each line of the "Used in Cogs" list.
  std::vector<TCOG*> cogRefs_;
  int dialogs_ = 0;
  bool returningFromDialog_ = false;
  // The commit is setting the items of the multiselection: refusals are not told again.
  bool quiet_ = false;
};

} // namespace mox
