#pragma once
// The error report of an exception that reached the event loop: its text (the exception, the
// program's version, the settings and folders that matter, the code's load address and a dump
// of the stack), shown in the error report window or, without one, in a message box, and saved
// on request as "Mox.log" where the user may write.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mox {

// What a report tells, gathered when it is made.
struct TErrorFacts {
  std::string ClassName;
  std::string Message;
  std::string Address; // where the exception was raised, as text
  std::string Version;
  std::string D3DDevice;
  int P3DAPI = 0;
  int WFAPI = 0;
  std::string GameDir;
  std::string BaseDir;
  uintptr_t Base = 0; // where the program's code is loaded
  std::vector<uint32_t> Stack;
};

// The dump holds this many rows of this many words.
inline constexpr int kStackRows = 36;
inline constexpr int kStackRowWords = 8;

// The facts of the running program for that exception; the stack is read upward from the
// caller's frame.
TErrorFacts CurrentErrorFacts(const std::string& className, const std::string& message,
                              const std::string& where);
// The report's lines: "%s: %s at %s", an empty line, "Mox %s", "D3DDevice %s", "P3DAPI %d",
// "WFAPI %d", "GameDir %s", "BaseDir %s", "Base %x", then "Stack: " followed by a line for each
// row of 8 words (8 upper-case hexadecimal digits and a blank each), 36 rows or as many as the
// stack read gave. Joined by CR LF they are the report text.
std::vector<std::string> ErrorReportLines(const TErrorFacts& facts);

// The folders "Mox.log" is tried in, in order: the program folder, the user's XDG state folder
// (Tarnwell below $XDG_STATE_HOME, ~/.local/state when unset) and the folder of the settings
// file.
std::vector<std::string> MoxLogFolders();

// The error report window as the report sees it.
class IErrorView {
public:
  virtual ~IErrorView() = default;
  // Puts the lines into the window's text and shows the window when it is hidden.
  virtual void ShowReport(const std::vector<std::string>& lines) = 0;
};

class TErrorReport {
public:
  // Where reports are shown (not owned); none: in a message box.
  void SetView(IErrorView* view) { view_ = view; }

  // Builds the report of the exception and shows it. Never raises.
  void ShowError(const std::string& className, const std::string& message,
                 const std::string& where);
  // Shows a report already built.
  void Show(const std::vector<std::string>& lines);

  // Writes the lines to "Mox.log" in the first of MoxLogFolders that takes it (replacing an
  // older log there) and tells the path as an Info message; when none does, an Error message
  // box gives the reasons. Never raises; returns the path written, or empty.
  std::string SaveLog(const std::vector<std::string>& lines);
  // Writes lines to a file, raising when it cannot; a CR LF text file by default (tests inject
  // failures here).
  std::function<void(const std::string& path, const std::vector<std::string>& lines)> Write;
  // The folders SaveLog tries; MoxLogFolders by default.
  std::function<std::vector<std::string>()> Folders;

private:
  IErrorView* view_ = nullptr;
};

} // namespace mox
