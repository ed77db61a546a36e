// A planted fuzz target for the replay's own test (CheckFuzzReplay.cmake): each input is a list
// of steps, one a line, its fields separated by tabs, which the target carries out in order.
// Steps that change the file system report nothing: the replay is to find them.
//   fopen P / ofstream P / open P   write "x" to P (fopen "wb", std::ofstream, open O_CREAT)
//   openat D N                      create N in the folder D through its descriptor
//   mkdir P / rmdir P / unlink P / truncate P
//   rename A B / link A B / symlink T L
//   mkstemp T                       make a file from the template T, then remove it
//   settings                        save the program's options in its settings folder
//   spawn C                         run the shell command C and wait for it
//   read P                          read P whole
//   say T                           write the line T to standard output
//   readline                        read one line from standard input
//   waitfor P                       wait until P exists (at most two minutes)
//   abort / leak / overflow         abort; leak 64 bytes; read one byte past a heap block
#include "level/base/Messages.h"
#include "level/resources/Settings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The block the step "leak" loses, held here for a moment so that no compiler drops it unused.
void* volatile lost = nullptr;

void Close(int fd) {
  if (fd >= 0) close(fd);
}

void Step(const std::vector<std::string>& f) {
  const std::string& op = f[0];
  const std::string a = f.size() > 1 ? f[1] : "";
  const std::string b = f.size() > 2 ? f[2] : "";
  if (op == "fopen") {
    if (FILE* out = std::fopen(a.c_str(), "wb")) {
      std::fputs("x", out);
      std::fclose(out);
    }
  } else if (op == "ofstream") {
    std::ofstream(a, std::ios::binary) << "x";
  } else if (op == "open") {
    const int fd = open(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0 && write(fd, "x", 1) < 0) std::perror("write");
    Close(fd);
  } else if (op == "openat") {
    const int dir = open(a.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) Close(openat(dir, b.c_str(), O_WRONLY | O_CREAT, 0644));
    Close(dir);
  } else if (op == "mkdir") {
    mkdir(a.c_str(), 0755);
  } else if (op == "rmdir") {
    rmdir(a.c_str());
  } else if (op == "unlink") {
    unlink(a.c_str());
  } else if (op == "truncate") {
    if (truncate(a.c_str(), 0) != 0) std::perror("truncate");
  } else if (op == "rename") {
    std::rename(a.c_str(), b.c_str());
  } else if (op == "link") {
    link(a.c_str(), b.c_str());
  } else if (op == "symlink") {
    if (symlink(a.c_str(), b.c_str()) != 0) std::perror("symlink");
  } else if (op == "mkstemp") {
    std::string name = a;
    const int fd = mkstemp(name.data());
    if (fd >= 0) {
      Close(fd);
      unlink(name.c_str());
    }
  } else if (op == "settings") {
    try {
      mox::SaveRegSettings(mox::sgOptions);
    } catch (const std::exception&) {
    }
    mox::ResetMessages();
  } else if (op == "spawn") {
    std::string sh = "/bin/sh", dashC = "-c", command = a;
    char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, sh.c_str(), nullptr, nullptr, argv, environ) == 0)
      waitpid(pid, &status, 0);
  } else if (op == "read") {
    std::ifstream in(a, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    (void)whole;
  } else if (op == "say") {
    std::printf("%s\n", a.c_str());
    std::fflush(stdout);
  } else if (op == "readline") {
    char line[256];
    if (!std::fgets(line, sizeof line, stdin)) line[0] = 0;
  } else if (op == "waitfor") {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (access(a.c_str(), F_OK) != 0) {
      if (std::chrono::steady_clock::now() > end) {
        std::fprintf(stderr, "%s never came\n", a.c_str());
        std::abort();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  } else if (op == "abort") {
    std::abort();
  } else if (op == "leak") {
    lost = std::malloc(64);
    lost = nullptr;
  } else if (op == "overflow") {
    char* volatile block = static_cast<char*>(std::malloc(8));
    std::printf("%d\n", block[8]);
    std::free(block);
  } else {
    std::fprintf(stderr, "Unknown step %s\n", op.c_str());
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');)
      fields.push_back(field);
    if (!fields.empty() && !fields[0].empty()) Step(fields);
  }
  return 0;
}
