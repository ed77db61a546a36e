// Feeds arbitrary bytes to the episode file reader and to the COG string table reader as files,
// then builds the texts their writers would write from what was read.
#include "FuzzFiles.h"

#include "level/base/Messages.h"
#include "level/formats/episode/CogStrings.h"
#include "level/formats/episode/EpisodeFile.h"
#include "level/formats/episode/MasterCog.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_episode");
  const std::string path = dir + "input.txt";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  try {
    TEpisode episode;
    if (LoadEpisode(path, episode)) (void)EpisodeText(episode);
    TCOGStrings strings;
    strings.LoadFromFile(path);
    (void)strings.FileText();
    (void)LoadGoals(strings, 1000);
  } catch (const std::exception&) {
  }
  ResetMessages();
  return 0;
}
