#pragma once
// The main window's menus as a tree that the window logic builds and changes and the window
// shows: captions with '&' mnemonics (a caption "-" is a separator line), shortcuts, hints,
// enabled state, a tag and the command to run.

#include "editor/main/ShortCuts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox {

// The caption that shows text as written: each '&' doubled, so that none marks a mnemonic.
std::string LiteralCaption(const std::string& text);
// The text a caption shows: "&&" as one '&', a lone '&' (the mark of the mnemonic that follows)
// left out.
std::string ShownText(const std::string& caption);

class TMenuItem {
public:
  TMenuItem() = default;
  TMenuItem(std::string name, std::string caption)
      : Name(std::move(name)), Caption(std::move(caption)) {}
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Name;    // the item's name, by which commands find it
  std::string Caption; // may carry its own shown shortcut after a tab
  TShortCut ShortCut = scNone;
  std::string Hint;
  bool Enabled = true;
  bool Checked = false;
  int Tag = 0;
  std::function<void()> OnClick;
  // Runs when the item's submenu opens, and before a shortcut of an item under it runs, so
  // that it can set its items' captions and states first.
  std::function<void()> OnPopup;

  bool IsSeparator() const { return Caption == "-"; }
  // The caption with the shortcut's text after a tab when the caption has none of its own.
  std::string ShownCaption() const;

  // Appends a child item (the item now owns it) and returns it.
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  TMenuItem* Add(const std::string& name, const std::string& caption, TShortCut shortCut = scNone);
  TMenuItem* AddSeparator();
  // Removes and frees every child.
  void Clear() { items_.clear(); }
  // Removes and frees child i; an index outside the children does nothing.
  void Delete(int i) {
    if (i >= 0 && i < Count()) items_.erase(items_.begin() + i);
  }
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)).get(); }
  TMenuItem* Parent() const { return parent_; }

  // The item of that name in this tree (this item included), or none.
  TMenuItem* Find(const std::string& name);
  // The first enabled item in this tree whose shortcut is that one and that has a command, or
  // none; items under a disabled submenu are not found.
  TMenuItem* FindShortCut(TShortCut shortCut);
  // Runs OnPopup of every item above an item with that shortcut, whatever its state, from the
  // top down.
  void PopupForShortCut(TShortCut shortCut);
  // Runs OnPopup of every item of this tree that has a submenu, from the top down, as each menu
  // does when it opens: every caption and state is then what the menus would show.
  void PopupAll();
  // Runs the command; false when the item is disabled or has none.
  bool Click();

private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
  TMenuItem* parent_ = nullptr;
};

} // namespace mox
