#pragma once
// Opening a help file with the system's viewer.

#include <string>

namespace mox {

// Opens the file (a context number is kept for viewers that know one) and reports an Error
// message when the file is missing or no viewer opens it. True when it was opened.
bool OpenHelp(const std::string& file, int context);

} // namespace mox

namespace mox {

// Opens the editor's help file ("Moxhelp.hlp" in the program folder) for a dialog's help topic
// ("Hlp_Resource_Picker"); the topic is kept for viewers that know one. Reports failures as
// OpenHelp does.
bool ShowHelpTopic(const std::string& topic);

} // namespace mox
