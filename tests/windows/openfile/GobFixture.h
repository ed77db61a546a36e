#pragma once
// Test support of the container open dialog's tests: a GOB 2.0 written by the project's own
// container writer from entries given as inner paths and bytes.

#include "../../level/FileFixtures.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/GobContainer.h"

#include <string>

namespace moxtest {

// Writes the entries (inner paths with '\') to gob through TGOB2Creator, each first written
// to a scratch file beside it.
inline void WriteGob2(const std::string& gob, const Entries& entries) {
  mox::TStringList names;
  for (const auto& e : entries)
    names.Add(e.first);
  mox::TGOB2Creator writer(gob);
  writer.PrepareHeader(names);
  const std::string scratch = gob + ".entry";
  for (const auto& e : entries) {
    WriteBytes(scratch, e.second);
    auto file = mox::OpenFileByName(scratch);
    writer.AddFile(*file);
    file->FClose();
  }
  writer.Finish();
  std::filesystem::remove(scratch);
}

// The entries of the browser tests: folders with files, a folder inside a folder, files at the
// root, names in mixed case.
inline const Entries& BrowserEntries() {
  static const Entries entries = {
      {"jkl\\lev.jkl", "level one"},      {"jkl\\Other.JKL", "level two"},
      {"jkl\\sub\\deep.jkl", "deep"},     {"jkl\\notes.txt", "n"},
      {"mat\\dflt.mat", "material"},      {"readme.txt", "read me"},
      {"Episode.jk", "episode"},          {"root.jkl", "root level"},
  };
  return entries;
}

} // namespace moxtest
