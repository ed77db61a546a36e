// Compiled into every test program: each test leaves the process's current folder as it found
// it. A test that changes it fails, and the folder is put back so that the tests after it run
// where they expect.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace {

class TCurrentFolderGuard : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override {
    std::error_code ec;
    before_ = std::filesystem::current_path(ec);
  }
  // End events reach the listeners in reverse order, so this comes before the result is printed.
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    const std::filesystem::path now = std::filesystem::current_path(ec);
    if (before_.empty() || now == before_) return;
    ADD_FAILURE() << "The test left the current folder at " << now << " instead of " << before_;
    std::filesystem::current_path(before_, ec);
  }

private:
  std::filesystem::path before_;
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TCurrentFolderGuard);
  return true;
}();

} // namespace
