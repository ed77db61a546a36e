#pragma once
// The about box's logic: its texts (the version line, the credits, the home page's address) and
// the credits' scrolling, one pixel up every 100 ms, starting again below the box once the text
// has left it.

#include <string>

namespace mox {

// The interval of the credits' scrolling timer.
inline constexpr int kAboutTickMs = 100;
// The address "MOX Home" opens.
inline constexpr char kMoxHomePage[] = "https://tarnwell.example/mox/";

// "MOX Version " followed by ProgramVersion.
std::string AboutVersionText();
// The credits, one line each, separated by line feeds.
std::string AboutCredits();

// The credits label's top within its box.
class TAboutScroll {
public:
  // The label starts at the box's top.
  void Start() { Offset = 0; }
  // One tick: the label moves up a pixel; once it has left the box (its height + 5 < -Offset) it
  // starts again just below the box's bottom edge.
  void Tick(int labelHeight, int boxHeight) {
    --Offset;
    if (labelHeight + 5 < -Offset) Offset = boxHeight;
  }

  int Offset = 0;
};

} // namespace mox
