#include "windows/MessagesWindow.h"

#include "platform/QtText.h"
#include "windows/FormPos.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace mox {

TMsgForm::TMsgForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("MsgForm");
  setWindowTitle("Messages");
  setGeometry(200, 121, 435, 300);

  menu = new QMenuBar(this);
  QMenu* messages = menu->addMenu("&Messages");
  Clear1 = messages->addAction("&Clear");
  Close1 = messages->addAction("&Close");
  connect(Clear1, &QAction::triggered, this, &TMsgForm::Clear1Click);
  connect(Close1, &QAction::triggered, this, &TMsgForm::Close1Click);

  msgs = new QPlainTextEdit(this);
  msgs->setReadOnly(true);
  msgs->setLineWrapMode(QPlainTextEdit::NoWrap);
  msgs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  msgs->setUndoRedoEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menu);
  layout->addWidget(msgs);
}

TMsgForm::~TMsgForm() {
  EndBatch();
}

void TMsgForm::AddMessage(const std::string& text) {
  if (batch_.isNull()) {
    // The document takes every line at once, but tells its layout of them only when the edit
    // ends: a burst of lines (a save that misses many resources) costs one layout, not one each.
    batch_ = QTextCursor(msgs->document());
    batch_.beginEditBlock();
    AwaitEventLoop();
  }
  const int before = log_.Count();
  const int dropped = log_.AddMessage(text);
  const int added = log_.Count() - (before - dropped);
  QTextDocument* doc = msgs->document();
  for (int i = 0; i < dropped; ++i) {
    // Remove the bottom line together with the line break before it.
    QTextCursor last(doc->lastBlock());
    last.select(QTextCursor::BlockUnderCursor);
    last.removeSelectedText();
  }
  // The lines the log took, as it holds them.
  QString shown;
  for (int i = 0; i < added; ++i) {
    if (i > 0) shown += QChar('\n');
    shown += ToQString(log_.Line(i));
  }
  QTextCursor top(doc);
  top.movePosition(QTextCursor::Start);
  top.insertText(before - dropped == 0 ? shown : shown + QChar('\n'));
}

void TMsgForm::AwaitEventLoop() {
  if (turnPending_) return;
  turnPending_ = true;
  QMetaObject::invokeMethod(this, &TMsgForm::TurnEnded, Qt::QueuedConnection);
}

void TMsgForm::TurnEnded() {
  turnPending_ = false;
  broughtUp_ = false;
  EndBatch();
}

void TMsgForm::EndBatch() {
  if (batch_.isNull()) return;
  batch_.endEditBlock();
  batch_ = QTextCursor();
}

void TMsgForm::PlaceClear() {
  if (!mainWindow_) return;
  if (placed_ && !CoversOtherWindows(*this, *mainWindow_)) return;
  placed_ = true;
  PlaceClearOfOtherWindows(*this, *mainWindow_);
}

void TMsgForm::showEvent(QShowEvent* event) {
  // The window system's own showing (a restore) keeps the place.
  if (!event->spontaneous()) PlaceClear();
  QWidget::showEvent(event);
}

void TMsgForm::BringUp() {
  // Each activation waits for the window system's answer (an X server's round trip): the
  // warnings of one burst, given before events are next handled, bring the window up once.
  if (broughtUp_ && isVisible()) return;
  // Shown already, it is raised: first out of the way of a window it would cover.
  if (isVisible()) PlaceClear();
  show();
  raise();
  activateWindow();
  broughtUp_ = true;
  AwaitEventLoop();
}

void TMsgForm::Clear1Click() {
  EndBatch();
  log_.Clear();
  msgs->clear();
}

void TMsgForm::Close1Click() {
  hide();
}

} // namespace mox
