// The COG string table's round trip: arbitrary bytes are read as "cogstrings.uni", the table read
// is written and read again. Fails when the writer answers success for a file its reader
// refuses, or one that reads back as another table (a key or a text changed, cut or lost), and
// when the writer refuses a table its own rule (WriteFault) takes. Seeds: the files the string
// table tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"

#include "level/base/Messages.h"
#include "level/formats/episode/CogStrings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

using namespace mox;

namespace {

[[noreturn]] void Fail(const char* why) {
  moxfuzz::Fail("COG strings round trip", why);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_cogstrings_roundtrip");
  static const std::string in = dir + "in.uni";
  static const std::string out = dir + "misc/cogstrings.uni";
  moxfuzz::WriteFile(in, moxfuzz::Bytes(data, size));
  TCOGStrings read;
  bool opened = true;
  try {
    read.LoadFromFile(in);
  } catch (const std::exception&) {
    opened = false;
  }
  // An empty table is written as no file at all.
  if (opened && read.Count() > 0) {
    const bool faulty = !read.WriteFault().empty();
    const bool saved = read.SaveToFile(out);
    if (!saved && !faulty) Fail("the writer refused a table its rule takes");
    if (saved && faulty) Fail("the writer wrote a table its rule refuses");
    if (saved) {
      TCOGStrings back;
      try {
        back.LoadFromFile(out);
      } catch (const std::exception&) {
        Fail("the reader refused the written file");
      }
      if (back.Count() != read.Count()) Fail("the number of entries read back differs");
      for (int i = 0; i < read.Count(); ++i) {
        if (back.Key(i) != read.Key(i)) Fail("a key read back differs");
        if (back.Text(i) != read.Text(i)) Fail("a text read back differs");
      }
      std::remove(out.c_str());
    }
  }
  ResetMessages();
  return 0;
}
