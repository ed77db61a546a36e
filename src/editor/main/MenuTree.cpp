#include "editor/main/MenuTree.h"

namespace mox {

std::string TMenuItem::ShownCaption() const {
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
  if (!name.empty() && Name == name) return this;
  for (auto& item : items_)
    if (TMenuItem* found = item->Find(name)) return found;
  return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
  if (shortCut == scNone || !Enabled) return nullptr;
  if (ShortCut == shortCut && OnClick) return this;
  for (auto& item : items_)
    if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
  return nullptr;
}

bool TMenuItem::Click() {
  if (!Enabled || !OnClick) return false;
  // The command may rebuild the menu this item sits in, so it runs from a copy.
  const std::function<void()> command = OnClick;
  command();
  return true;
}

} // namespace mox
