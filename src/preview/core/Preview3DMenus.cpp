// The preview window's menus and its three keyboard-help menus. Each help item is captioned with
// its text, a tab and the key's name; clicking it presses that key in this window.
#include "preview/core/Preview3D.h"

#include "editor/main/KeyHelp.h"

#include <string_view>

namespace mox {

namespace {
// One-letter shift states keep the table rows short; N stands for no modifier.
constexpr TShiftState S = ssShift;
constexpr TShiftState A = ssAlt;
constexpr TShiftState C = ssCtrl;
constexpr TShiftState N = 0;

// The texturing keys are the main window's.
const TKeyHelpMenu& MainTexturingHelp() {
  // Groups are matched by name. Without a "miKbTexturing" group, an empty one with the same name
  // and caption stands in.
  for (const TKeyHelpMenu& group : KeyHelpTable())
    if (std::string_view(group.Name) == "miKbTexturing") return group;
  // Static, so the returned reference outlives the call.
  static const TKeyHelpMenu none{"miKbTexturing", "&Texturing", {}};
  return none;
}

} // namespace

const std::vector<TKeyHelpMenu>& PreviewKeyHelpTable() {
  // Built once, on the first call. Rows with key 0 only describe mouse actions: the text after the
  // tab names the click.
  static const std::vector<TKeyHelpMenu> table{
      {"miKbControl",
       "&Control",
       {
           {"Rotate right", N, VK_RIGHT},
           {"Rotate left", N, VK_LEFT},
           {"Move forth", N, VK_UP},
           {"Move back", N, VK_DOWN},
           {"Sidestep left", A, VK_LEFT},
           {"Sidestep right", A, VK_RIGHT},
           {"Look up", N, VK_NEXT},
           {"Look down", N, VK_PRIOR},
           {"Move up", N, 'A'},
           {"Move down", N, 'Z'},
           {"Select surface/thing\tClick", N, 0},
           {"Change texture/template\tDouble-Click", N, 0},
           {"Snap grid to item", S, 'S'},
           {"Snap grid to item", S, 'W'},
           {"Swap Grid axis", S, 'G'},
           {"Sector mode", N, 'S'},
           {"Item Editor", N, VK_RETURN},
           {"Next player start", N, 'N'},
           {"Prev player start", N, 'P'},
       }},
      MainTexturingHelp(),
      {"miKbEditing",
       "&Editing",
       {
           {"Delete surface", A, VK_DELETE},
           {"Invert surface", A, 'I'},
           {"Planarize surface", C, 'P'},
           {"Assign Thing to Sector", S, 'A'},
           {"Unadjoin", A, 'A'},
           {"Adjoin", C, 'A'},
           {"Raise item", C, VK_UP},
           {"Lower item", C, VK_DOWN},
           {"Raise item", N, VK_OEM_4},
           {"Lower item", N, VK_OEM_6},
           {"Delete item", N, VK_DELETE},
           {"Extrude surface", N, 'X'},
           {"Copy camera as frame", N, 'F'},
       }},
  };
  return table;
}

void TPreview3D::BuildMenus() {
  // Clearing first keeps a second build from doubling the menus.
  menu_.Clear();
  TMenuItem& preview = *menu_.Add("miPreview", "&Preview");
  preview.Add("miClose", "&Close")->OnClick = [this] { CloseClick(); };

  TMenuItem& commands = *menu_.Add("miCommands", "&Commands");
  commands.Add("miSetViewToCamera", "Set &View To Camera")->OnClick = [this] {
    SetViewToCameraClick();
  };
  commands.Add("miToggleFullyLit", "Toggle Fully Lit")->OnClick = [this] { ToggleFullyLitClick(); };
  TMenuItem& keyboard = *commands.Add("miKeyboard", "&Keyboard");
  // A help item presses its key through FormKeyDown, so it does nothing while no back-end exists.
  AddKeyHelpMenus(keyboard, PreviewKeyHelpTable(),
                  [this](uint16_t k, TShiftState s) { FormKeyDown(k, s); });

  TMenuItem& options = *menu_.Add("miOptions", "&Options");
  options.OnClick = [this] { OptionsClick(); };
  // Read only at build time; ShowPreview updates it when the options dialog appears later.
  options.Enabled = main_.HasOptions();
}

} // namespace mox
