#pragma once
// A main-menu command named by its captions separated by '\' (for example "File\Save"), as a
// plug-in names it: the first part is one of the first seven items of the menu bar, each further
// part a sub-item of the item before. Captions are compared as the menu shows them (a mnemonic's
// '&' left out, "&&" as the '&' it shows) and without regard to ASCII case; a sub-item's caption
// counts up to its first TAB (the shortcut's text).

#include <string_view>

namespace mox {

class TMenuItem;

// The item the path names under the menu bar root, or none; a path of one part names an item of
// the menu bar itself. Separator lines name nothing.
TMenuItem* FindMenuPath(TMenuItem& root, std::string_view path);

} // namespace mox
