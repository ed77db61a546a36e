#pragma once
// A small typed key-value store kept in one text file: one value per line, "Name=kind:value",
// where kind is integer, boolean, string or double. Names are compared without regard to case.
// Doubles are written so that they read back bit for bit; the file is rewritten through a
// temporary file renamed over it, so it is never left half-written. A line the store cannot read
// is kept as it was, in its place, until a value of its name is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

enum class TStoreKind : uint8_t { Integer, Boolean, String, Double };

struct TStoreValue {
  std::string Name;
  TStoreKind Kind = TStoreKind::Integer;
  int32_t Int = 0; // Integer, and Boolean as 0 or 1
  double Double = 0.0;
  std::string String;
  // A line that could not be read, written back as it was (Name: its name, when it has one);
  // it holds no value, so no read or Find sees it.
  std::string Unread;
};

enum class TStoreLoad {
  Missing,    // no file: nothing was read
  Loaded,     // every line was read
  Damaged,    // some lines could not be read; the others were
  Unreadable, // the file exists but could not be read at all
};

class TSettingsStore {
public:
  // Reads the file at path, replacing what the store held. Problem() then describes the first
  // damaged line or the read error.
  TStoreLoad Load(const std::string& path);
  // Reads the store from file text (as Load does after reading the file); the result is Loaded
  // or Damaged.
  TStoreLoad Parse(std::string_view text);
  const std::string& Problem() const { return problem_; }

  // Each read gives false when the value is missing or of another kind; integer and boolean
  // values are read as each other (nonzero is true).
  bool ReadInteger(std::string_view name, int32_t& v) const;
  bool ReadBool(std::string_view name, bool& v) const;
  bool ReadString(std::string_view name, std::string& v) const;
  bool ReadDouble(std::string_view name, double& v) const;
  // Each write replaces a value of that name (keeping its place and spelling; an unread line of
  // that name gives up its place to it) or appends one.
  void WriteInteger(std::string_view name, int32_t v);
  void WriteBool(std::string_view name, bool v);
  void WriteString(std::string_view name, std::string_view v);
  void WriteDouble(std::string_view name, double v);

  // The value of that name; unread lines are not values.
  const TStoreValue* Find(std::string_view name) const;
  bool Delete(std::string_view name);
  void Clear() { values_.clear(); }
  const std::vector<TStoreValue>& Values() const { return values_; }

  // The file text, lines ending with CR LF.
  std::string Text() const;
  // Writes the file: creates its folder when missing, writes a temporary file beside it and
  // renames that over it. Raises EInOutError naming the file when that fails.
  void Save(const std::string& path) const;

private:
  TStoreValue& Slot(std::string_view name);

  std::vector<TStoreValue> values_;
  std::string problem_;
};

} // namespace mox
