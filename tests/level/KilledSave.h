#pragma once
// A save killed half-way, for tests of what it leaves on disk: the save runs in a child process
// that is killed (SIGKILL) just before its n-th system call that renames or links a file, as a
// kill or a power loss would stop it there. The system calls are watched through ptrace, as a
// tracer does; where the system refuses that (or cannot name the calls), the child is killed
// before the n-th step of the replacing writer's own (SetReplacingStepHook).

#include "level/files/ReplacingFile.h"

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <exception>
#include <functional>

namespace moxtest {

struct TKilledSave {
  bool Killed = false; // killed before its n-th step; else it ran to its end
  int ExitCode = -1;   // when it ran to its end: 0, or 1 when the save raised
};

namespace killed_save_detail {

constexpr int kNoTracing = 77;

inline bool IsFileStep(uint64_t nr) {
  switch (static_cast<long>(nr)) {
#ifdef SYS_rename
  case SYS_rename:
#endif
#ifdef SYS_link
  case SYS_link:
#endif
#ifdef SYS_renameat2
  case SYS_renameat2:
#endif
  case SYS_renameat:
  case SYS_linkat:
    return true;
  default:
    return false;
  }
}

[[noreturn]] inline void RunChild(const std::function<void()>& save) {
  int code = 0;
  try {
    save();
  } catch (...) {
    code = 1;
  }
  // No destructor, exit handler or buffered output of the parent's runs in the child.
  ::_exit(code);
}

inline TKilledSave Ended(int status) {
  TKilledSave r;
  if (WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
  r.Killed = WIFSIGNALED(status);
  return r;
}

// The child kills itself before the n-th step of the replacing writer.
inline TKilledSave KilledByHook(int n, const std::function<void()>& save,
                                const mox::TReplacingStepHook& steps) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int seen = 0;
    mox::SetReplacingStepHook([&seen, n, steps](mox::TReplacingStep step, const std::string& from,
                                                const std::string& to) {
      if (++seen == n) ::raise(SIGKILL);
      return steps ? steps(step, from, to) : 0;
    });
    RunChild(save);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return Ended(status);
}

} // namespace killed_save_detail

// Runs save in a child process killed just before its n-th rename or link (n from 1); the
// child's replacing writer has the step hook steps (none by default).
inline TKilledSave RunKilledAtStep(int n, const std::function<void()>& save,
                                   const mox::TReplacingStepHook& steps = {}) {
  using namespace killed_save_detail;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kNoTracing);
    ::raise(SIGSTOP);
    mox::SetReplacingStepHook(steps);
    RunChild(save);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoTracing) return KilledByHook(n, save, steps);
  if (!WIFSTOPPED(status)) return Ended(status);
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int seen = 0;
  int signal = 0;
  while (true) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
    signal = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return Ended(status);
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A signal for the child: it gets it.
      signal = WSTOPSIG(status) == SIGSTOP || WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) {
      // A system that cannot tell the call: the child goes, and the writer's steps count.
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return KilledByHook(n, save, steps);
    }
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY && IsFileStep(info.entry.nr) && ++seen == n) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return Ended(status);
    }
  }
}

} // namespace moxtest
