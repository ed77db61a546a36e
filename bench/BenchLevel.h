#pragma once
// What the file benchmarks share: their own folder in memory, and the generated level of the
// retail shape.

#include "../tests/level/RetailLevel.h"
#include "level/model/Level.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace mox::bench {

namespace fs = std::filesystem;

// The benchmarks' own folder, removed when the program ends.
class TBenchFolder {
public:
  TBenchFolder() {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("mox-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~TBenchFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& Path() const { return dir_; }

private:
  fs::path dir_;
};

inline const fs::path& BenchFolder() {
  static const TBenchFolder folder;
  return folder.Path();
}

inline std::string BenchPath(const std::string& name) {
  return (BenchFolder() / name).string();
}

inline int SurfaceCount(const TJKLevel& lev) {
  int n = 0;
  for (const TJKSector* s : lev.sectors)
    n += s->surfaces.Count();
  return n;
}

} // namespace mox::bench
