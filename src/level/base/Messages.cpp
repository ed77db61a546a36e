// The message log and the hand-over of work from other threads to the GUI thread.

#include "level/base/Messages.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace mox {

namespace {

// The record is a function-local static, built on first use, so it exists before any window is
// installed.
TRecordedMessages& Record() {
  static TRecordedMessages record;
  return record;
}

// Until a real window is installed, each message line and bring-up call is kept in the record.
class TRecordingLines : public IMessageLines {
public:
  void AddMessage(const std::string& line) override { Record().lines.push_back(line); }
  void BringUp() override { ++Record().bringUps; }
};

class TRecordingStatus : public IStatusPanel {
public:
  void ShowStatus(const std::string& text, bool warning) override {
    Record().statuses.push_back(text);
    Record().statusWarnings.push_back(warning);
  }
};

class TRecordingBox : public IMessageBox {
public:
  int Show(const std::string& text, const std::string& caption, int flags) override {
    Record().boxes.push_back(text);
    Record().boxCaptions.push_back(caption);
    Record().boxFlags.push_back(flags);
    // The answer is whatever value boxAnswer holds in the record.
    return Record().boxAnswer;
  }
};

TRecordingLines recordingLines;
TRecordingStatus recordingStatus;
TRecordingBox recordingBox;

// The installed windows; read and written on the GUI thread only.
IMessageLines* lines = &recordingLines;
IStatusPanel* status = &recordingStatus;
IMessageBox* box = &recordingBox;

// The queue of work for the GUI thread, shared by all threads.
struct TGuiQueue {
  std::mutex lock;
  // The GUI thread defaults to the thread that first reaches Queue(); queueReady makes that happen
  // during static initialization.
  std::thread::id guiThread = std::this_thread::get_id();
  std::deque<std::function<void()>> tasks;
  std::function<void()> waker;
};

TGuiQueue& Queue() {
  static TGuiQueue queue;
  return queue;
}

// Makes sure the queue (and with it the GUI thread's id) is set up during static initialization.
[[maybe_unused]] const bool queueReady = (Queue(), true);

// An error shows its box before its line is logged; a warning also brings the message lines to the
// front. Any other kind is ignored.
void Deliver(int kind, const std::string& text) {
  switch (kind) {
  case mkInfo:
    lines->AddMessage("Info: " + text);
    status->ShowStatus(text, false);
    break;
  case mkWarning:
    lines->AddMessage("Warning: " + text);
    status->ShowStatus(text, true);
    lines->BringUp();
    break;
  case mkError:
    box->Show(text, "Error", MB_OK);
    lines->AddMessage("Error: " + text);
    break;
  default:
    break;
  }
}

} // namespace

void SetGuiThread() {
  std::lock_guard<std::mutex> g(Queue().lock);
  Queue().guiThread = std::this_thread::get_id();
}

bool IsGuiThread() {
  std::lock_guard<std::mutex> g(Queue().lock);
  return Queue().guiThread == std::this_thread::get_id();
}

void RunOnGuiThread(std::function<void()> task) {
  if (!task) return;
  // On the GUI thread the task runs at once, before this call returns.
  if (IsGuiThread()) {
    task();
    return;
  }
  std::function<void()> waker;
  {
    std::lock_guard<std::mutex> g(Queue().lock);
    bool wasEmpty = Queue().tasks.empty();
    Queue().tasks.push_back(std::move(task));
    // The waker is called only when the queue goes from empty to non-empty, because DeliverQueued
    // drains the whole queue. It is copied under the lock and called outside it, so it may itself
    // take the lock.
    if (wasEmpty) waker = Queue().waker;
  }
  if (waker) waker();
}

void SetQueueWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> g(Queue().lock);
  Queue().waker = std::move(waker);
}

// Tasks added while a task runs are taken in the same call, since the loop checks the queue again
// each time. Returns the number of tasks run.
int DeliverQueued() {
  int count = 0;
  while (true) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> g(Queue().lock);
      if (Queue().tasks.empty()) break;
      task = std::move(Queue().tasks.front());
      Queue().tasks.pop_front();
    }
    // Run without the lock: a task may show a modal box, which may deliver further tasks.
    task();
    ++count;
  }
  return count;
}

void PanMessage(int kind, const std::string& text) {
  if (IsGuiThread()) {
    Deliver(kind, text);
    return;
  }
  RunOnGuiThread([kind, text] { Deliver(kind, text); });
}

int MsgBox(const std::string& text, const std::string& caption, int flags) {
  if (IsGuiThread()) return box->Show(text, caption, flags);
  RunOnGuiThread([text, caption, flags] { box->Show(text, caption, flags); });
  // Off the GUI thread the box is only queued, and the caller gets IDCANCEL at once, never the
  // user's answer.
  return IDCANCEL;
}

void SetMessageLines(IMessageLines* l) {
  // A null pointer puts the recording lines back.
  lines = l ? l : &recordingLines;
}
void SetStatusPanel(IStatusPanel* panel) {
  status = panel ? panel : &recordingStatus;
}
void SetMessageBox(IMessageBox* b) {
  box = b ? b : &recordingBox;
}
IMessageBox* InstalledMessageBox() {
  return box;
}

TRecordedMessages& RecordedMessages() {
  return Record();
}

// The calling thread becomes the GUI thread, and pending tasks are dropped without being run.
void ResetMessages() {
  Record() = TRecordedMessages();
  lines = &recordingLines;
  status = &recordingStatus;
  box = &recordingBox;
  std::lock_guard<std::mutex> g(Queue().lock);
  Queue().tasks.clear();
  Queue().waker = nullptr;
  Queue().guiThread = std::this_thread::get_id();
}

} // namespace mox
