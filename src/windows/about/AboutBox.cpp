/*
 * Builds the about box's two texts: the version line from ProgramVersion, and the fixed credits,
 * whose line feeds split them into the lines of the scrolling label.
 */
#include "windows/about/AboutBox.h"

#include "level/resources/Settings.h"

namespace mox {

std::string AboutVersionText() {
  return std::string("MOX Version ") + ProgramVersion;
}

std::string AboutCredits() {
  // Adjacent literals join into one string; each line ends with an explicit line feed, except the
  // last.
  return "MOX\n"
         "a level editor for Jedi Knight\n"
         "and Mysteries of the Sith\n"
         "\n"
         "Written by the Mox developers\n"
         "\n"
         "Built with Qt 6\n"
         "and the C++ standard library\n"
         "\n"
         "Thanks to every level designer\n"
         "who built a level with it,\n"
         "tried it and told us\n"
         "what to do better.\n"
         "\n"
         "Jedi Knight and Mysteries of the Sith\n"
         "are trademarks of their owners.";
}

} // namespace mox
