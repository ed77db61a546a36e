#pragma once
// The message log: PanMessage and its three kinds, and the modal message box. The level library
// reaches the windows (the Messages window, the main window's status panel, the message box)
// through small interfaces that the upper layers install at start-up; by default every message
// is recorded, so tests can read what was reported. Messages from a thread other than the GUI
// thread are queued and delivered on the GUI thread.

#include "level/base/TextUtils.h"

#include <functional>
#include <string>
#include <vector>

namespace mox {

// Kinds of PanMessage.
enum TMsgKind : int { mkInfo = 0, mkWarning = 1, mkError = 2 };

// Button and icon flags of MsgBox and the buttons it returns (the values callers pass).
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_TYPEMASK = 0xF;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONSTOP = MB_ICONHAND;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_ICONMASK = 0xF0;
constexpr int MB_DEFBUTTON1 = 0x0;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int MB_DEFMASK = 0xF00;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The Messages window as the message log sees it.
class IMessageLines {
public:
  virtual ~IMessageLines() = default;
  // Adds a line at the top of the log.
  virtual void AddMessage(const std::string& line) = 0;
  // Shows the window and brings it up.
  virtual void BringUp() = 0;
};

// The main window's status panel.
class IStatusPanel {
public:
  virtual ~IStatusPanel() = default;
  // Shows text, in red when warning is true, else in black.
  virtual void ShowStatus(const std::string& text, bool warning) = 0;
};

// The application's modal message box.
class IMessageBox {
public:
  virtual ~IMessageBox() = default;
  // Shows text with the MB_* button and icon flags; returns the ID* of the button pressed.
  virtual int Show(const std::string& text, const std::string& caption, int flags) = 0;
};

// Writes a message of the given kind: Info to the Messages window ("Info: " + text) and the
// status panel in black; Warning to the Messages window ("Warning: " + text), the status panel
// in red, and brings the Messages window up; Error as a message box captioned "Error" and then
// the line "Error: " + text. Other kinds are ignored. From a thread other than the GUI thread the
// message is queued for the GUI thread.
void PanMessage(int kind, const std::string& text);
// Builds the text with Format, then calls PanMessage.
template <class... A> void PanMessageFmt(int kind, std::string_view format, const A&... args) {
  PanMessage(kind, Format(format, args...));
}
// The modal message box; returns the button pressed (the recording default returns
// RecordedMessages().boxAnswer). From a thread other than the GUI thread the box is queued for
// the GUI thread and IDCANCEL is returned at once.
int MsgBox(const std::string& text, const std::string& caption, int flags);

// Installation of the windows, done by the upper layers at start-up. Null restores the default,
// which records. The installed objects are referred to, not owned.
void SetMessageLines(IMessageLines* lines);
void SetStatusPanel(IStatusPanel* panel);
void SetMessageBox(IMessageBox* box);
// The message box installed now (the recording default when none is), so that a caller can put
// one of its own in front of it for a while and give the others to it.
IMessageBox* InstalledMessageBox();

// The thread that may touch the windows: the thread that calls this (at start-up, the GUI
// thread). Until it is called, the thread that ran the program's static initialization (the main
// thread) counts as it.
void SetGuiThread();
bool IsGuiThread();

// Runs task on the GUI thread: at once when called there, else queued. The upper layer installs
// a waker that is called (from any thread) when the queue gets its first task, and that arranges
// for DeliverQueued to run on the GUI thread; without one the queue waits for DeliverQueued.
void RunOnGuiThread(std::function<void()> task);
void SetQueueWaker(std::function<void()> waker);
// Runs the queued tasks, in order; called on the GUI thread. Returns the number run.
int DeliverQueued();

// What the recording defaults saw, for tests.
struct TRecordedMessages {
  std::vector<std::string> lines;    // Messages window lines, oldest first
  int bringUps = 0;                  // times the Messages window was brought up
  std::vector<std::string> statuses; // status panel texts, oldest first
  std::vector<bool> statusWarnings;  // whether each status was shown in red
  std::vector<std::string> boxes;    // message box texts
  std::vector<std::string> boxCaptions;
  std::vector<int> boxFlags;
  int boxAnswer = IDOK; // the button the recording message box returns
};
TRecordedMessages& RecordedMessages();
// Empties the record, restores the defaults and the recording message box answer, drops queued
// tasks and the waker, and makes the calling thread the GUI thread.
void ResetMessages();

} // namespace mox
