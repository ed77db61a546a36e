#pragma once
// Starting another program (a plug-in) with an argument list, detached, never through a shell.

#include <string>
#include <vector>

namespace mox {

// Starts the program with the arguments; empty on success, else the system's reason.
std::string ShellOpen(const std::string& program, const std::vector<std::string>& args);

} // namespace mox
