// The test script's text and the quoting of its paths.

#include "editor/files/GameTest.h"

#include "level/files/ContainerCache.h"
#include "level/files/Files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace mox {

namespace {

// 0 when path names a file that may be run, else the errno value of why not (EISDIR for a
// folder).
int RunFault(const std::string& path) {
  // stat follows links, so a link counts by its target; a missing file or target gives its errno,
  // such as ENOENT.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // Anything that is neither a folder nor a regular file, such as a device or socket, is refused
  // as EACCES.
  if (!S_ISREG(st.st_mode)) return EACCES;
  return ::access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// The folders the shell searches for a program named without a folder.
std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  // confstr gives the length including the terminating null, so the string is sized to n and the
  // null is popped below; n of 0 leaves it empty, which falls back to "/bin:/usr/bin".
  const size_t n = ::confstr(_CS_PATH, nullptr, 0);
  std::string path(n, '\0');
  if (n > 0) ::confstr(_CS_PATH, path.data(), n);
  if (!path.empty() && path.back() == '\0') path.pop_back();
  return path.empty() ? "/bin:/usr/bin" : path;
}

} // namespace

std::string ShellQuote(std::string_view text) {
  // Each embedded quote closes the quoting, adds an escaped quote and reopens it: it's gives
  // 'it'\''s'.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

std::string WineFolder(std::string_view diskFolder) {
  // "/a/b/" gives "Z:\a\b\".
  std::string path = "Z:";
  for (char c : diskFolder)
    path += c == '/' ? '\\' : c;
  return path;
}

std::string GameTestScript(const std::string& gameFolder, const std::string& launcher,
                           const std::string& exe, const std::string& gameProjectDir) {
  std::string text = "#!/bin/sh\n"
                     "# Starts the game on the project for a test. Mox writes this file only when "
                     "it is missing,\n"
                     "# so it may be edited.\n";
  // If cd fails, the script stops, so the game never starts in another folder.
  text += "cd " + ShellQuote(gameFolder) + " || exit 1\n";
  text += "exec ";
  if (!launcher.empty()) text += ShellQuote(launcher) + " ";
  // Without a launcher the executable is the one in the game folder, not one on the search path.
  text += ShellQuote(launcher.empty() ? "./" + exe : exe);
  // kGameTestArgs starts and ends with a space, which separates the executable and the project
  // folder.
  text += kGameTestArgs;
  text += ShellQuote(gameProjectDir) + "\n";
  return text;
}

std::string GameTestScriptName(const std::string& levelFile) {
  return "Test_" + ChangeFileExt(ExtractFileNameEx(levelFile), ".sh");
}

std::string GameTestProgram(const std::string& launcher, const std::string& exe) {
  // This matches what GameTestScript quotes, so ScriptStarts can find it.
  return launcher.empty() ? "./" + exe : launcher;
}

bool ScriptStarts(const std::string& scriptPath, const std::string& program) {
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Any occurrence of the quoted program counts, wherever it stands in the text.
  return text.find(ShellQuote(program)) != std::string::npos;
}

std::string ProgramRunFault(const std::string& program, const std::string& gameFolder) {
  if (program.empty()) return "no program is named";
  if (program.find('/') != std::string::npos) {
    // A relative path such as "bin/game" is joined to gameFolder, which must end with '/'.
    const int err = RunFault(program[0] == '/' ? program : gameFolder + program);
    return err ? ErrnoText(err) : std::string();
  }
  const std::string path = SearchPath();
  size_t at = 0;
  while (true) {
    const size_t colon = path.find(':', at);
    std::string folder = path.substr(at, colon == std::string::npos ? colon : colon - at);
    // An empty entry, as in "/bin::/usr/bin", is the current folder, which the script's cd makes
    // the game folder.
    if (folder.empty()) folder = gameFolder.empty() ? "." : gameFolder;
    if (folder.back() != '/') folder += '/';
    // The first entry holding a runnable file wins; other matches are skipped, and the search goes
    // on.
    if (RunFault(folder + program) == 0) return {};
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  return "there is no such program in the folders of PATH";
}

} // namespace mox
