#pragma once
// The game test: the shell script that starts the game (a Windows program) on the project through
// the launcher setting, and the hook through which the editor starts that script. The script is
// written only when it is missing, so a user may edit it; every path in it is quoted for the
// shell, and it is started with an argument vector, never through a command string.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// The arguments the game is started with, before the project folder.
inline constexpr char kGameTestArgs[] = " -devmode -dispstats -debug log -displayconfig -path ";
// The longest project folder the game's command line takes.
inline constexpr size_t kMaxGamePath = 255;

// Starting the game's test script; the editor's own over IMainView::StartProgram, tests fake it.
class IGameLaunch {
public:
  virtual ~IGameLaunch() = default;
  // Starts program with the arguments, no shell in between; empty on success, else the reason.
  virtual std::string StartGame(const std::string& program,
                                const std::vector<std::string>& args) = 0;
};

// The text in single quotes for the POSIX shell, each embedded ' written as '\''.
std::string ShellQuote(std::string_view text);

// An absolute disk folder as a program under Wine sees it: the drive Z: (the disk's root) and
// '\' between folders ("/home/a/lev/" gives "Z:\home\a\lev\").
std::string WineFolder(std::string_view diskFolder);

// The script's text (LF lines, as the shell needs): change to the game folder, then replace the
// shell by the launcher running the game's executable (or by the executable itself when the
// launcher is empty) with kGameTestArgs and the project folder as the game takes it. Every
// path, the launcher and the executable are quoted.
std::string GameTestScript(const std::string& gameFolder, const std::string& launcher,
                           const std::string& exe, const std::string& gameProjectDir);

// The script's name in the project folder for a level file: "Test_" + its name + ".sh".
std::string GameTestScriptName(const std::string& levelFile);

// The program the script starts: the launcher, or without one the executable in the game
// folder ("./" + exe).
std::string GameTestProgram(const std::string& launcher, const std::string& exe);

// True when the script file at the disk path names the program as GameTestScript writes it
// (quoted); false for a script of the user's that starts something else, or none that can be
// read.
bool ScriptStarts(const std::string& scriptPath, const std::string& program);

// Why the script, run in the game folder (an absolute disk folder ending with '/'), cannot start
// the program, as the shell looks for it: empty when it can. A name without '/' is looked for in
// the folders of PATH (the system's default folders without one; an empty entry is the game
// folder); a path is taken from the game folder. The program must be a file that may be run.
std::string ProgramRunFault(const std::string& program, const std::string& gameFolder);

} // namespace mox
