#include "windows/MessagesWindow.h"

#include "platform/QtText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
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

void TMsgForm::AddMessage(const std::string& text) {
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

void TMsgForm::BringUp() {
  show();
  raise();
  activateWindow();
}

void TMsgForm::Clear1Click() {
  log_.Clear();
  msgs->clear();
}

void TMsgForm::Close1Click() {
  hide();
}

} // namespace mox
