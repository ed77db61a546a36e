#pragma once
// The COG string table "cogstrings.uni": keys to texts, which the game takes its level names,
// load texts and goal texts from. The Episode Editor reads it from the project folder and writes
// it to the project's "misc" folder.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mox {

class TReplacingGroup;

class TCOGStrings {
public:
  int Count() const { return static_cast<int>(entries_.size()); }
  // Entry i, in key order (keys compared without regard to case).
  const std::string& Key(int i) const { return entries_[static_cast<size_t>(i)].first; }
  const std::string& Text(int i) const { return entries_[static_cast<size_t>(i)].second; }
  void SetText(int i, std::string text) {
    entries_[static_cast<size_t>(i)].second = std::move(text);
  }

  // The position of the key (case ignored), or -1.
  int IndexOf(std::string_view key) const;
  // An existing key (case ignored) gets the text; a new key is upper-cased and inserted in key
  // order. The entry's position, or -1 for an empty key, which is ignored.
  int AddString(std::string_view key, std::string text);
  // The key's text, or empty when the key is absent.
  std::string GetString(std::string_view key) const;
  // Removes the key and its text when present.
  void DeleteString(std::string_view key);
  // Removes entry i.
  void Delete(int i);
  void Clear() { entries_.clear(); }

  // Replaces the table by the entries of a string file (disk or container path; an empty path
  // reads nothing): the count of its first line "MSGS %d", then that many entries
  // "KEY" number "text", one a line, or fewer up to a line "END" or the end of the file. A double
  // quote inside a key or a text, which the file cannot hold, is dropped with a Warning naming the
  // file and the line. Raises EInOutError when the file cannot be opened.
  void LoadFromFile(const std::string& path);
  // The text of the string file, every line ended by CR LF.
  std::string FileText() const;
  // Why LoadFromFile would not give the table back from its text, or empty when it would: "the
  // key <key> <fault>" or "the text of <key> <fault>" for a key or a text that cannot stand
  // between the quotes of its line (QuotedTextFault, or a line too long for the reader), and for
  // a key with a blank at its start or end, which the reader trims.
  std::string WriteFault() const;
  // Adds the string file at path to a group of files replaced together: its text (its folders
  // created as needed), or for an empty table its removal. Raises EMoxError "<WriteFault>" for a
  // table the file cannot hold, and EInOutError when the folders or the temporary file cannot
  // be made (the group's Failed and Reason then tell it).
  void AddToGroup(TReplacingGroup& group, const std::string& path) const;
  // Writes the string file (AddToGroup) in place of the one at path, or deletes it for an empty
  // table. A failure logs the Error "Couln't create " + path + ": " + the reason, leaves the old
  // file as it was and returns false; so does a table the file cannot hold (WriteFault).
  bool SaveToFile(const std::string& path) const;

private:
  // Where the key is or would be inserted, and whether it is there.
  bool Find(std::string_view key, size_t& at) const;

  std::vector<std::pair<std::string, std::string>> entries_; // key, text; sorted by key
};

// The three keys of a level or cut scene: K, the name without its extension, holds the level's
// name; K + "_TEXT_00" and K + "_TEXT_01" the two parts of the text shown while it loads.
std::string LevelNameKey(const std::string& file);
std::string LoadTextKey(const std::string& file, int part);

// The characters of an entry's line beside its key and its text: the quotes around both, the
// blanks and the unused number.
inline constexpr size_t kCogStringLineRest = 7;

} // namespace mox
