#pragma once
// Opening a help file with the system's viewer.

#include <string>

namespace mox {

// Opens the file (a context number is kept for viewers that know one) and reports an Error
// message when the file is missing or no viewer opens it. True when it was opened.
bool OpenHelp(const std::string& file, int context);

} // namespace mox
