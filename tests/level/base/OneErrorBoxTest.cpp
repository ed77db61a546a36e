#include "level/base/OneErrorBox.h"

#include "../MessageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mox;

namespace {

// While the holder lives, Error boxes wait and their lines go to the Messages window at once; a
// question is asked at once. When it ends, one Error is shown as it was, several as one box.
TEST(OneErrorBox, HoldsErrorBoxesAndShowsOne) {
  ResetMessages();
  {
    const TOneErrorBox one("reading a.txt");
    PanMessage(mkError, "first");
    EXPECT_EQ(MsgBox("Go on?", "Warning", MB_YESNO), IDOK);
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Go on?"});
    PanMessage(mkError, "second");
    PanMessage(mkWarning, "a warning");
    EXPECT_EQ(moxtest::RecordedLines("Error: "), (std::vector<std::string>{"first", "second"}));
  }
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{
                "Go on?",
                "2 errors while reading a.txt, listed in the Messages window. The first:\nfirst"}));
  EXPECT_EQ(RecordedMessages().boxCaptions, (std::vector<std::string>{"Warning", "Error"}));

  ResetMessages();
  { const TOneErrorBox one("reading b.txt"); }
  {
    const TOneErrorBox one("reading c.txt");
    PanMessage(mkError, "alone");
  }
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"alone"});
  // The box installed before is back.
  PanMessage(mkError, "after");
  EXPECT_EQ(RecordedMessages().boxes, (std::vector<std::string>{"alone", "after"}));
  ResetMessages();
}

} // namespace
