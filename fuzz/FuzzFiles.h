#pragma once
// Helpers of the fuzz targets: a temporary folder of this process, whole-file writes and the end
// of a target that found a fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>

namespace moxfuzz {

// A fresh folder of this process below the system's temporary folder ($TMPDIR, else /tmp),
// made on first use and removed with everything in it when the process ends. Every file a target
// writes lies in it. The first call names it after the target.
inline const std::string& TempFolder(const char* target) {
  struct TFolder {
    std::string path;
    explicit TFolder(const char* name) {
      std::string tmpl =
          (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
      if (!::mkdtemp(tmpl.data())) {
        std::perror("Cannot make the fuzz target's temporary folder");
        std::abort();
      }
      path = tmpl + "/";
    }
    ~TFolder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const TFolder folder(target);
  return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    // An empty view may have no data pointer, which fwrite must not get.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Ends the target with the fault it found, named on stderr ("<target>: <why>"), as the fuzzer
// and the replay take an abort.
[[noreturn]] inline void Fail(const char* target, const char* why) {
  std::fprintf(stderr, "%s: %s\n", target, why);
  std::abort();
}

// The input cut at its first line break: the first line and the rest.
inline void SplitFirstLine(std::string_view in, std::string_view& first, std::string_view& rest) {
  const size_t nl = in.find('\n');
  first = in.substr(0, nl);
  rest = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
}

} // namespace moxfuzz
