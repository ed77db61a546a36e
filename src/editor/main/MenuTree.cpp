/*
 * Converts plain text to and from captions with '&' mnemonics, and builds menus as trees of owned
 * children that are walked depth-first, parent before children. Find and FindShortCut return the
 * first match in that order. PopupForShortCut and PopupAll run OnPopup handlers top-down, so
 * captions and states are set before a shortcut is looked up or the menus are shown.
 */
#include "editor/main/MenuTree.h"

namespace mox {

// Doubling each '&' stops ShownText from reading it as a mnemonic mark: "R&D" becomes "R&&D",
// which shows as "R&D".
std::string LiteralCaption(const std::string& text) {
  std::string caption;
  caption.reserve(text.size());
  for (char c : text) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

// Example: "&&Save &As" gives "&Save As". The pair becomes one '&', and the lone '&' before A is
// dropped, as is a lone '&' at the end.
std::string ShownText(const std::string& caption) {
  std::string text;
  text.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      text += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      text += '&';
      ++i;
    }
  }
  return text;
}

std::string TMenuItem::ShownCaption() const {
  // A caption holding a tab keeps its own shortcut text, and an empty shortcut text leaves the
  // caption bare.
  if (ShortCut == scNone || Caption.find('\t') != std::string::npos) return Caption;
  const std::string text = ShortCutToText(ShortCut);
  return text.empty() ? Caption : Caption + "\t" + text;
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
  item->parent_ = this;
  items_.push_back(std::move(item));
  return items_.back().get();
}

TMenuItem* TMenuItem::Add(const std::string& name, const std::string& caption, TShortCut shortCut) {
  auto item = std::make_unique<TMenuItem>(name, caption);
  item->ShortCut = shortCut;
  return Add(std::move(item));
}

TMenuItem* TMenuItem::AddSeparator() {
  return Add("", "-");
}

TMenuItem* TMenuItem::Find(const std::string& name) {
  // An empty name never matches, so unnamed items such as separators are never found.
  if (!name.empty() && Name == name) return this;
  for (auto& item : items_)
    if (TMenuItem* found = item->Find(name)) return found;
  return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
  // Returning on a disabled item skips its whole subtree.
  if (shortCut == scNone || !Enabled) return nullptr;
  if (ShortCut == shortCut && OnClick) return this;
  for (auto& item : items_)
    if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
  return nullptr;
}

namespace {

bool HoldsShortCut(const TMenuItem& item, TShortCut shortCut) {
  // Enabled and OnClick are ignored here, so popups run even for disabled holders.
  if (item.ShortCut == shortCut) return true;
  for (int i = 0; i < item.Count(); ++i)
    if (HoldsShortCut(*item.Items(i), shortCut)) return true;
  return false;
}

} // namespace

void TMenuItem::PopupForShortCut(TShortCut shortCut) {
  if (shortCut == scNone || items_.empty() || !HoldsShortCut(*this, shortCut)) return;
  if (OnPopup) {
    // The handler may change the items, so it runs from a copy.
    const std::function<void()> popup = OnPopup;
    popup();
  }
  for (auto& item : items_)
    item->PopupForShortCut(shortCut);
}

void TMenuItem::PopupAll() {
  if (items_.empty()) return;
  if (OnPopup) {
    // The handler may change the items, so it runs from a copy.
    const std::function<void()> popup = OnPopup;
    popup();
  }
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->PopupAll();
}

bool TMenuItem::Click() {
  if (!Enabled || !OnClick) return false;
  // The command may rebuild the menu this item sits in, so it runs from a copy.
  const std::function<void()> command = OnClick;
  command();
  return true;
}

} // namespace mox
