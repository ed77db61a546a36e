#pragma once
// The Messages window: the visible log of PanMessage, newest line first.

#include "level/base/Messages.h"
#include "windows/MessageLog.h"

#include <QWidget>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace mox {

class TMsgForm : public QWidget, public IMessageLines {
  Q_OBJECT
public:
  explicit TMsgForm(QWidget* parent = nullptr);

  // Adds the message's lines at the top; the oldest lines go beyond 500. Called by PanMessage.
  void AddMessage(const std::string& text) override;
  // Shows the window and brings it up.
  void BringUp() override;

  const TMessageLog& Log() const { return log_; }

  QPlainTextEdit* msgs;
  QMenuBar* menu;
  QAction* Clear1;
  QAction* Close1;

public slots:
  void Clear1Click();
  void Close1Click();

private:
  TMessageLog log_;
};

} // namespace mox
