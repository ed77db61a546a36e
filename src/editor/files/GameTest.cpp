// The test script's text and the quoting of its paths.

#include "editor/files/GameTest.h"

#include "level/files/ContainerCache.h"
#include "level/files/Files.h"

namespace mox {

std::string ShellQuote(std::string_view text) {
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
  text += "cd " + ShellQuote(gameFolder) + " || exit 1\n";
  text += "exec ";
  if (!launcher.empty()) text += ShellQuote(launcher) + " ";
  // Without a launcher the executable is the one in the game folder, not one on the search path.
  text += ShellQuote(launcher.empty() ? "./" + exe : exe);
  text += kGameTestArgs;
  text += ShellQuote(gameProjectDir) + "\n";
  return text;
}

std::string GameTestScriptName(const std::string& levelFile) {
  return "Test_" + ChangeFileExt(ExtractFileNameEx(levelFile), ".sh");
}

} // namespace mox
