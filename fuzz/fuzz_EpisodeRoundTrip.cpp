// The episode file's round trip: arbitrary bytes are read as an episode file, what was read is
// written and read again. Fails when the writer answers success for a file its reader refuses,
// or one that reads back as another episode (its name, type or a sequence changed, shifted or
// cut), and when the writer refuses an episode its own rule (EpisodeFault) takes. Seeds: the
// files the episode tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/formats/episode/EpisodeFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

using namespace mox;

namespace {

[[noreturn]] void Fail(const char* why) {
  moxfuzz::Fail("Episode round trip", why);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_episode_roundtrip");
  static const std::string in = dir + "in.jk";
  static const std::string out = dir + "episode.jk";
  moxfuzz::WriteFile(in, moxfuzz::Bytes(data, size));
  TEpisode read;
  bool opened = false;
  try {
    opened = LoadEpisode(in, read);
  } catch (const std::exception&) {
  }
  if (opened) {
    bool saved = false;
    try {
      SaveEpisode(out, read);
      saved = true;
    } catch (const EMoxError&) {
      if (EpisodeFault(read).empty()) Fail("the writer refused an episode its rule takes");
    }
    if (saved) {
      TEpisode back;
      try {
        if (!LoadEpisode(out, back)) Fail("the written file is not there");
      } catch (const std::exception&) {
        Fail("the reader refused the written file");
      }
      if (back.Name != read.Name) Fail("the name read back differs");
      if (back.Type != read.Type) Fail("the type read back differs");
      if (back.Seqs != read.Seqs) Fail("the sequences read back differ");
      std::remove(out.c_str());
    }
  }
  ResetMessages();
  return 0;
}
