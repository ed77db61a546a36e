#pragma once
// Controls created with the names the program's forms give them (the object name, by which the
// tests and the layouts find them).

#include <QPushButton>
#include <QString>

#include <utility>

namespace mox {

// A new control of type W, a child of parent, built from args and named name.
template <class W, class... A> W* NamedControl(QWidget* parent, const char* name, A&&... args) {
  auto* w = new W(std::forward<A>(args)..., parent);
  w->setObjectName(name);
  return w;
}

// A push button of a dialog that Enter in another control does not press.
inline QPushButton* DialogButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = NamedControl<QPushButton>(parent, name, QString(caption));
  b->setAutoDefault(false);
  return b;
}

} // namespace mox
