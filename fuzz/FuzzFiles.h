#pragma once
// Helpers of the fuzz targets: a temporary folder of this process and whole-file writes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace moxfuzz {

// A folder of this process below the system's temporary folder, made on first use.
inline const std::string& TempFolder(const char* target) {
  static const std::string dir = [target] {
    const auto p = std::filesystem::temp_directory_path() /
                   (std::string(target) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The input cut at its first line break: the first line and the rest.
inline void SplitFirstLine(std::string_view in, std::string_view& first, std::string_view& rest) {
  const size_t nl = in.find('\n');
  first = in.substr(0, nl);
  rest = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
}

} // namespace moxfuzz
