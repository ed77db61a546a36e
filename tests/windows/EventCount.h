#pragma once
// Counts the events of one type that reach an object, for the tests of what a burst of changes
// costs a widget (its style changes, its raises).

#include <QEvent>
#include <QObject>

namespace moxtest {

class TEventCount : public QObject {
public:
  TEventCount(QObject* watched, QEvent::Type type) : type_(type) {
    watched->installEventFilter(this);
  }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

private:
  QEvent::Type type_;
};

} // namespace moxtest
