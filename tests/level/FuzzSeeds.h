#pragma once
// Test support: when MOX_FUZZ_SEEDS names a folder, tests copy the files they write there, as
// the seed corpus of the fuzz targets, each with a damaged copy: the file cut in the middle
// (the name with ".cut" appended). A '/' in the name (as a parameterised test's name holds)
// becomes '_'.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace moxtest {

inline void KeepFuzzSeed(std::string name, const std::string& bytes) {
  const char* dir = std::getenv("MOX_FUZZ_SEEDS");
  if (!dir || !*dir) return;
  std::replace(name.begin(), name.end(), '/', '_');
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::ofstream(std::filesystem::path(dir) / name, std::ios::binary) << bytes;
  std::ofstream(std::filesystem::path(dir) / (name + ".cut"), std::ios::binary)
      << bytes.substr(0, bytes.size() / 2);
}

} // namespace moxtest
