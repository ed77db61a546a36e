/*
 * Builds, shows and saves the error report. CurrentErrorFacts gathers the exception and the
 * program's state, ErrorReportLines formats them, and TErrorReport::Show passes the lines to the
 * registered view or, without one, to a message box. SaveLog writes the lines to the first folder
 * that accepts Mox.log. ShowError and SaveLog catch everything, so a failing report never raises
 * into the handler that called them. Write and Folders let a caller replace the file writing and
 * the folder list.
 */
#include "windows/errors/ErrorReport.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/TextWriter.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"
#include "platform/StackWords.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

namespace mox {

namespace {

constexpr char kLogName[] = "Mox.log";
constexpr char kCaption[] = "Unexpected Error";

std::string Slashed(std::string dir) {
  // Only a non-empty folder without a trailing '/' gets one, so "a/b" becomes "a/b/". An empty
  // folder stays empty, and SaveLog skips it.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i)
    text += (i ? "\r\n" : "") + lines[i];
  return text;
}

} // namespace

TErrorFacts CurrentErrorFacts(const std::string& className, const std::string& message,
                              const std::string& where) {
  TErrorFacts f;
  // Reads 36 × 8 = 288 words, the most the report can show.
  f.Stack = ReadStackWords(static_cast<size_t>(kStackRows) * kStackRowWords);
  f.ClassName = className;
  f.Message = message;
  // An empty `where` falls back to AddressText(0).
  f.Address = where.empty() ? AddressText(0) : where;
  f.Version = ProgramVersion;
  f.D3DDevice = D3DDevice;
  f.P3DAPI = P3DAPI;
  f.WFAPI = WFAPI;
  f.GameDir = GameDir;
  f.BaseDir = BaseDir;
  f.Base = ProgramCodeBase();
  return f;
}

std::vector<std::string> ErrorReportLines(const TErrorFacts& f) {
  std::vector<std::string> lines = {
      Format("%s: %s at %s", f.ClassName, f.Message, f.Address),
      "",
      Format("Mox %s", f.Version),
      Format("D3DDevice %s", f.D3DDevice),
      Format("P3DAPI %d", f.P3DAPI),
      Format("WFAPI %d", f.WFAPI),
      Format("GameDir %s", f.GameDir),
      Format("BaseDir %s", f.BaseDir),
      Format("Base %x", static_cast<long long>(f.Base)),
      "Stack: ",
  };
  // Clamped to both the words read and 288, so a short read gives fewer rows. With 20 words the
  // rows hold 8, 8 and 4 words.
  const size_t words = std::min(f.Stack.size(), static_cast<size_t>(kStackRows) * kStackRowWords);
  for (size_t i = 0; i < words; i += kStackRowWords) {
    std::string row;
    for (size_t j = i; j < words && j < i + kStackRowWords; ++j)
      row += Format("%.8x ", static_cast<long long>(f.Stack[j]));
    lines.push_back(std::move(row));
  }
  return lines;
}

std::vector<std::string> MoxLogFolders() {
  std::vector<std::string> folders = {Slashed(BaseDir)};
  // An empty XDG_STATE_HOME is treated like an unset one.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
    folders.push_back(Slashed(state) + "Tarnwell/");
  else
    folders.push_back(Slashed(HomeDir()) + ".local/state/Tarnwell/");
  // A settings path without a folder has an empty parent_path. Slashed keeps it empty, so SaveLog
  // skips it.
  folders.push_back(Slashed(std::filesystem::path(SettingsFilePath()).parent_path().string()));
  return folders;
}

void TErrorReport::ShowError(const std::string& className, const std::string& message,
                             const std::string& where) {
  try {
    Show(ErrorReportLines(CurrentErrorFacts(className, message, where)));
  } catch (...) {
    // The report of an error must not raise another one into the event loop.
  }
}

void TErrorReport::Show(const std::vector<std::string>& lines) {
  if (view_)
    view_->ShowReport(lines);
  else
    MsgBox(Joined(lines), kCaption, MB_OK | MB_ICONERROR);
}

std::string TErrorReport::SaveLog(const std::vector<std::string>& lines) {
  std::string reasons;
  try {
    // Uses the injected Write when one is set. The default writer adds a trailing CR LF to the
    // joined text.
    const auto write = Write ? Write
                             : [](const std::string& path, const std::vector<std::string>& lines) {
                                 WriteTextFile(path, Joined(lines) + "\r\n");
                               };
    for (const std::string& folder : Folders ? Folders() : MoxLogFolders()) {
      if (folder.empty()) continue;
      const std::string path = folder + kLogName;
      try {
        std::error_code ec;
        // The error_code overload keeps a failed create from throwing; the write then fails, and
        // its exception supplies the reason.
        std::filesystem::create_directories(folder, ec);
        write(path, lines);
        PanMessage(mkInfo, "The error report was saved to " + path);
        // The first folder that takes the file ends the search.
        return path;
      } catch (const std::exception& e) {
        // Each failure adds a line to the message. A failure that is not a std::exception is
        // listed by its path.
        reasons += std::string("\n") + e.what();
      } catch (...) {
        reasons += "\n" + path;
      }
    }
    // Reached only when every folder failed or was skipped. With no usable folder the reasons are
    // empty.
    MsgBox("The error report could not be saved:" + reasons, "Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // Saving the report must not raise into the handler that shows it.
  }
  return {};
}

} // namespace mox
