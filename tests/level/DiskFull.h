#pragma once
// A full disk for tests of failed writes: while a TDiskFull lives, no file this process writes
// may grow beyond a few bytes, and a write beyond fails (EFBIG). Unlike a read-only folder this
// also stops a process that runs as root.

#include <csignal>
#include <sys/resource.h>

namespace moxtest {

class TDiskFull {
public:
  explicit TDiskFull(rlim_t bytes = 16) {
    // The signal a write beyond the limit raises would end the process; the write fails instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TDiskFull() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  TDiskFull(const TDiskFull&) = delete;
  TDiskFull& operator=(const TDiskFull&) = delete;

private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

} // namespace moxtest
