#pragma once
// The answers a test prepares for the file dialogs of the commands under test.

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace mox::test {

// Gives the dialog the next prepared answer: an empty answer cancels, and a dialog with none
// prepared fails the test (named by `what`) and is cancelled.
inline bool TakeDialogAnswer(std::deque<std::string>& answers, std::string& fileName,
                             const char* what) {
  if (answers.empty()) {
    ADD_FAILURE() << "unexpected " << what;
    return false;
  }
  fileName = answers.front();
  answers.pop_front();
  return !fileName.empty();
}

} // namespace mox::test
