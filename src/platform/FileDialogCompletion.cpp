#include "platform/FileDialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QPointer>

namespace mox {

namespace {

constexpr char kCloserName[] = "CompletionCloser";

// Watches the dialog and the popups of its completers; a child of the dialog.
class TCompletionCloser : public QObject {
public:
  explicit TCompletionCloser(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    setObjectName(kCloserName);
    dialog.installEventFilter(this);
    WatchPopups();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_) {
      // The dialog makes its name box and completer when it first needs them.
      if (event->type() == QEvent::Show) WatchPopups();
      if (event->type() == QEvent::Hide)
        for (QWidget* popup : Popups())
          popup->hide();
    } else if (event->type() == QEvent::Show && !dialog_.isVisible()) {
      // Hidden once its showing is done.
      QPointer<QWidget> popup = qobject_cast<QWidget*>(watched);
      QMetaObject::invokeMethod(
          this,
          [popup] {
            if (popup) popup->hide();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

private:
  QList<QWidget*> Popups() const {
    QList<QWidget*> popups;
    for (QCompleter* completer : dialog_.findChildren<QCompleter*>())
      if (QAbstractItemView* popup = completer->popup()) popups << popup;
    return popups;
  }

  void WatchPopups() {
    for (QWidget* popup : Popups())
      if (!watched_.contains(popup)) {
        watched_ << popup;
        popup->installEventFilter(this);
      }
  }

  QFileDialog& dialog_;
  QList<QPointer<QWidget>> watched_;
};

} // namespace

void CloseCompletionsWithDialog(QFileDialog& dialog) {
  if (!dialog.findChild<QObject*>(kCloserName, Qt::FindDirectChildrenOnly))
    new TCompletionCloser(dialog);
}

} // namespace mox
