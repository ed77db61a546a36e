#pragma once
// The Messages window: the visible log of PanMessage, newest line first.

#include "level/base/Messages.h"
#include "windows/MessageLog.h"

#include <QPointer>
#include <QTextCursor>
#include <QWidget>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace mox {

class TMsgForm : public QWidget, public IMessageLines {
  Q_OBJECT
public:
  explicit TMsgForm(QWidget* parent = nullptr);
  ~TMsgForm() override;

  // Adds the message's lines at the top; the oldest lines go beyond 500. Called by PanMessage.
  // The text box holds the lines at once; it is laid out again once for all the lines added
  // until the event loop next runs, however many they are.
  void AddMessage(const std::string& text) override;
  // Shows the window and brings it up: raised and activated once until the event loop next runs,
  // however many warnings ask for it.
  void BringUp() override;

  const TMessageLog& Log() const { return log_; }
  // The main window on whose map the window comes up (referred to, not owned): its first showing
  // goes where it covers none of the program's other windows, and a later one, or a warning that
  // brings it up, moves it there when where it is would cover one.
  void SetMainWindow(QWidget* window) { mainWindow_ = window; }

  QPlainTextEdit* msgs;
  QMenuBar* menu;
  QAction* Clear1;
  QAction* Close1;

public slots:
  void Clear1Click();
  void Close1Click();

protected:
  void showEvent(QShowEvent* event) override;

private:
  // Moves the window clear of the program's other windows, at its first showing wherever it is,
  // later only when it would cover one of them.
  void PlaceClear();
  // Has TurnEnded run when the event loop next runs (once, however often it is asked).
  void AwaitEventLoop();
  // The event loop runs again: the lines added meanwhile are laid out, the next warning brings
  // the window up anew.
  void TurnEnded();
  // Ends the edit that holds the lines added since the event loop last ran, so that the text box
  // lays them out, adjusts its scroll bar and repaints, once.
  void EndBatch();

  TMessageLog log_;
  // Holds the open edit while lines wait for the text box's layout; null otherwise.
  QTextCursor batch_;
  bool turnPending_ = false; // TurnEnded is queued
  bool broughtUp_ = false;   // raised and activated since the event loop last ran
  QPointer<QWidget> mainWindow_;
  bool placed_ = false; // placed by PlaceClear once
};

} // namespace mox
