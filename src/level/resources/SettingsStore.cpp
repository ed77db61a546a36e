/*
 * Keeps the store's values in file order in one vector. Parse splits text into lines and turns
 * each into a typed value through ParseLine; Load feeds it a file's bytes; Text writes the vector
 * back as one escaped line per value. Find looks up readable values only, and Slot finds or makes
 * the place a write goes; both match names without regard to case. Damaged lines ride along as
 * Unread entries, so Text puts them back where they stood. problem_ holds the first failure of the
 * last Load or Parse.
 */
#include "level/resources/SettingsStore.h"

#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace mox {

namespace {

// A settings file is small; anything larger is not one and is not read whole.
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

// The return after the switch covers a value outside the four kinds, which is then written as an
// integer.
const char* KindWord(TStoreKind k) {
  switch (k) {
  case TStoreKind::Integer:
    return "integer";
  case TStoreKind::Boolean:
    return "boolean";
  case TStoreKind::String:
    return "string";
  case TStoreKind::Double:
    return "double";
  }
  return "integer";
}

// The word must match exactly, so "Integer" or " integer" is no kind and the line counts as
// damaged.
bool KindFromWord(std::string_view w, TStoreKind& k) {
  for (TStoreKind c :
       {TStoreKind::Integer, TStoreKind::Boolean, TStoreKind::String, TStoreKind::Double}) {
    if (w == KindWord(c)) {
      k = c;
      return true;
    }
  }
  return false;
}

// Control characters, '%' and (in names) '=' are written as %XX so that every value stays on
// its line and a name never runs into its value.
std::string Escape(std::string_view s, bool name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Escaping '#' in names stops a name that starts with it from turning its line into a comment
    // for Parse. For example, a tab (0x09) becomes "%09" and '%' becomes "%25".
    if (c < 0x20 || c == 0x7F || c == '%' || (name && (c == '=' || c == '#'))) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits after '%' must exist. For "%4" of size 2 at i = 0, i + 2 = 2 reaches the end, so
    // the text is refused instead of read past.
    if (i + 2 >= s.size()) return false;
    const int hi = HexDigit(s[i + 1]);
    const int lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Finite doubles as the shortest decimal text that reads back to the same bits; others (NaN,
// infinities) as "0x" and the 16 hexadecimal digits of their bit pattern.
std::string DoubleText(double d) {
  char buf[64];
  if (std::isfinite(d)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
  }
  // Sixteen nibbles, shifted from 60 down to 0, give a fixed 18-character text with the "0x".
  // ParseDouble tells this form apart by that length.
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  std::string s = "0x";
  for (int shift = 60; shift >= 0; shift -= 4)
    s += "0123456789ABCDEF"[(bits >> shift) & 15];
  return s;
}

bool ParseDouble(std::string_view s, double& d) {
  // Only the exact 18-character hexadecimal form is read as raw bits, and any bit pattern is taken
  // there, so NaNs and infinities come back. The decimal path below refuses anything that is not
  // finite.
  if (s.size() == 18 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint64_t bits = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
      const int h = HexDigit(s[i]);
      if (h < 0) return false;
      bits = bits << 4 | static_cast<uint64_t>(h);
    }
    std::memcpy(&d, &bits, sizeof d);
    return true;
  }
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole text must be used: "1.5x" stops early and fails, and "1e999" sets ec and fails.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(d);
}

bool ParseInt(std::string_view s, int32_t& v) {
  if (s.empty()) return false;
  // from_chars takes no leading '+' or space and reports overflow, so "2147483648" fails rather
  // than wrapping.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Parses one line "Name=kind:value" into v; false when it is damaged.
bool ParseLine(std::string_view line, TStoreValue& v) {
  const auto eq = line.find('=');
  // An '=' at position 0 means an empty name, which is refused. Names written by Text carry no raw
  // '=', so the first '=' is the separator.
  if (eq == std::string_view::npos || eq == 0) return false;
  if (!Unescape(line.substr(0, eq), v.Name)) return false;
  const std::string_view rest = line.substr(eq + 1);
  // The first ':' ends the kind, as no kind word holds one; a string value may contain more
  // colons.
  const auto colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  if (!KindFromWord(rest.substr(0, colon), v.Kind)) return false;
  const std::string_view text = rest.substr(colon + 1);
  switch (v.Kind) {
  case TStoreKind::Integer:
    return ParseInt(text, v.Int);
  case TStoreKind::Boolean:
    if (text == "true")
      v.Int = 1;
    else if (text == "false")
      v.Int = 0;
    else
      return false;
    return true;
  case TStoreKind::String:
    return Unescape(text, v.String);
  case TStoreKind::Double:
    return ParseDouble(text, v.Double);
  }
  return false;
}

} // namespace

TStoreLoad TSettingsStore::Load(const std::string& path) {
  values_.clear();
  problem_.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a file that does not exist counts as Missing; any other open error is Unreadable.
    if (errno == ENOENT) return TStoreLoad::Missing;
    problem_ = "cannot open " + path + ": " + ErrnoText(errno);
    return TStoreLoad::Unreadable;
  }
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem_ = path + " is not a readable file";
    ::close(fd);
    return TStoreLoad::Unreadable;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      problem_ = "cannot read " + path + ": " + ErrnoText(errno);
      ::close(fd);
      return TStoreLoad::Unreadable;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    // The size is checked after each block, so reading stops at most one 64 KiB block past the
    // limit.
    if (text.size() > kMaxFileSize) {
      problem_ = path + " is too large to be a settings file";
      ::close(fd);
      return TStoreLoad::Unreadable;
    }
  }
  ::close(fd);
  const TStoreLoad r = Parse(text);
  if (r == TStoreLoad::Damaged) problem_ = path + ": " + problem_;
  return r;
}

TStoreLoad TSettingsStore::Parse(std::string_view text) {
  values_.clear();
  problem_.clear();
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    // The CR is dropped, so lines ending in CR LF (as Text writes them) or in LF alone both read.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and comment lines are dropped, not kept, so the header Text writes does not pile up
    // over saves, and other comments vanish on the next save.
    if (line.empty() || line[0] == '#') continue;
    TStoreValue v;
    if (!ParseLine(line, v)) {
      // Only the first damaged line is named in problem_, but every damaged line is kept.
      if (problem_.empty()) problem_ = "line " + std::to_string(lineNo) + " cannot be read";
      // The line stays as it is, under the name before its '=' when that can be read.
      TStoreValue unread;
      // A line without '=', or with a bad escape in its name, keeps an empty name, so no write can
      // take its place.
      const auto eq = line.find('=');
      if (eq == std::string_view::npos || !Unescape(line.substr(0, eq), unread.Name))
        unread.Name.clear();
      unread.Unread = std::string(line);
      values_.push_back(std::move(unread));
      continue;
    }
    // A name read twice keeps the place of its first line and the value and spelling of its last.
    TStoreValue& slot = Slot(v.Name);
    slot = std::move(v);
  }
  return problem_.empty() ? TStoreLoad::Loaded : TStoreLoad::Damaged;
}

const TStoreValue* TSettingsStore::Find(std::string_view name) const {
  for (const TStoreValue& v : values_)
    if (v.Unread.empty() && SameText(v.Name, name)) return &v;
  return nullptr;
}

TStoreValue& TSettingsStore::Slot(std::string_view name) {
  for (TStoreValue& v : values_)
    if (v.Unread.empty() && SameText(v.Name, name)) return v;
  // A value written in place of a line that could not be read takes its place; the line goes.
  for (TStoreValue& v : values_) {
    // An unread line with this name is reset whole, which clears Unread, so the new value takes
    // its position.
    if (!v.Unread.empty() && !v.Name.empty() && SameText(v.Name, name)) {
      v = TStoreValue{};
      v.Name = std::string(name);
      return v;
    }
  }
  values_.emplace_back();
  values_.back().Name = std::string(name);
  return values_.back();
}

bool TSettingsStore::Delete(std::string_view name) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    // This matches on the name alone. Only the first entry of that name in file order goes, and it
    // may be an unread line.
    if (SameText(it->Name, name)) {
      values_.erase(it);
      return true;
    }
  }
  return false;
}

bool TSettingsStore::ReadInteger(std::string_view name, int32_t& v) const {
  const TStoreValue* s = Find(name);
  // Booleans are held in Int as 0 or 1, so they read as integers and integers read as booleans.
  if (!s || (s->Kind != TStoreKind::Integer && s->Kind != TStoreKind::Boolean)) return false;
  v = s->Int;
  return true;
}

bool TSettingsStore::ReadBool(std::string_view name, bool& v) const {
  int32_t i = 0;
  if (!ReadInteger(name, i)) return false;
  v = i != 0;
  return true;
}

bool TSettingsStore::ReadString(std::string_view name, std::string& v) const {
  const TStoreValue* s = Find(name);
  if (!s || s->Kind != TStoreKind::String) return false;
  v = s->String;
  return true;
}

bool TSettingsStore::ReadDouble(std::string_view name, double& v) const {
  const TStoreValue* s = Find(name);
  if (!s || s->Kind != TStoreKind::Double) return false;
  v = s->Double;
  return true;
}

void TSettingsStore::WriteInteger(std::string_view name, int32_t v) {
  TStoreValue& s = Slot(name);
  // The whole value is rebuilt, so fields of the old kind and any Unread text are cleared; the
  // name keeps the spelling Slot returned.
  s = TStoreValue{s.Name, TStoreKind::Integer, v, 0.0, {}, {}};
}

void TSettingsStore::WriteBool(std::string_view name, bool v) {
  TStoreValue& s = Slot(name);
  s = TStoreValue{s.Name, TStoreKind::Boolean, v ? 1 : 0, 0.0, {}, {}};
}

void TSettingsStore::WriteString(std::string_view name, std::string_view v) {
  TStoreValue& s = Slot(name);
  s = TStoreValue{s.Name, TStoreKind::String, 0, 0.0, std::string(v), {}};
}

void TSettingsStore::WriteDouble(std::string_view name, double v) {
  TStoreValue& s = Slot(name);
  s = TStoreValue{s.Name, TStoreKind::Double, 0, v, {}, {}};
}

std::string TSettingsStore::Text() const {
  std::string out = "# Mox settings\r\n";
  for (const TStoreValue& v : values_) {
    // Unread lines go out byte for byte in their place.
    if (!v.Unread.empty()) {
      out += v.Unread;
      out += "\r\n";
      continue;
    }
    out += Escape(v.Name, true);
    out += '=';
    out += KindWord(v.Kind);
    out += ':';
    switch (v.Kind) {
    case TStoreKind::Integer:
      out += std::to_string(v.Int);
      break;
    case TStoreKind::Boolean:
      out += v.Int ? "true" : "false";
      break;
    case TStoreKind::String:
      out += Escape(v.String, false);
      break;
    case TStoreKind::Double:
      out += DoubleText(v.Double);
      break;
    }
    out += "\r\n";
  }
  return out;
}

void TSettingsStore::Save(const std::string& path) const {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A bare file name has no parent path, so no folder is created and it is written in the current
  // folder.
  if (target.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) throw EInOutError("Cannot create the folder of " + path + ": " + ec.message());
  }
  TReplacingFile out(path);
  out.Write(Text());
  out.Commit();
}

} // namespace mox
