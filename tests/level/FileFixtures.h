#pragma once
// Fixtures for the file-layer tests: a temporary folder, whole-file writing and reading, the
// message of a raised error, a string list's entries, and builders of GOB container bytes.

#include "level/base/StringList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace moxtest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "moxfiles-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// The message of the exception the action raises, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// The entries of a string list, in order.
inline std::vector<std::string> Names(const mox::TStringList& l) {
  std::vector<std::string> r;
  for (const auto& e : l)
    r.push_back(e.str);
  return r;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void SetU32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// A GOB 2.0 container: "GOB ", 20, 12, count, 136-byte entries, then the data back to back.
inline std::string MakeGob2(const Entries& entries) {
  std::string s = "GOB ";
  PutU32(s, 20);
  PutU32(s, 12);
  PutU32(s, static_cast<uint32_t>(entries.size()));
  uint32_t offset = 16 + 136 * static_cast<uint32_t>(entries.size());
  for (const auto& [name, data] : entries) {
    PutU32(s, offset);
    PutU32(s, static_cast<uint32_t>(data.size()));
    std::string field = name;
    field.resize(128, '\0');
    s += field;
    offset += static_cast<uint32_t>(data.size());
  }
  for (const auto& e : entries)
    s += e.second;
  return s;
}

// An old GOB: "GOB" LF, directory offset; the data first, then count and 21-byte entries.
inline std::string MakeOldGob(const Entries& entries) {
  std::string s = "GOB\n";
  std::string data;
  for (const auto& e : entries)
    data += e.second;
  PutU32(s, 8 + static_cast<uint32_t>(data.size()));
  s += data;
  PutU32(s, static_cast<uint32_t>(entries.size()));
  uint32_t offset = 8;
  for (const auto& [name, bytes] : entries) {
    PutU32(s, offset);
    PutU32(s, static_cast<uint32_t>(bytes.size()));
    std::string field = name;
    field.resize(13, '\0');
    s += field;
    offset += static_cast<uint32_t>(bytes.size());
  }
  return s;
}

} // namespace moxtest
