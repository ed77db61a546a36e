#pragma once
// Starting another program (a plug-in) with an argument list, detached, never through a shell.

#include <string>
#include <utility>
#include <vector>

namespace mox {

// Starts the program with the arguments, in the program's own environment with the given
// variables set (an empty value removes one); empty on success, else the system's reason.
std::string ShellOpen(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

} // namespace mox
