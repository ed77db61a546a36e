#pragma once
// Test support of the episode file's readers: an episode of a cutscene and a level.

#include "level/formats/episode/EpisodeFile.h"

#include <string>

namespace moxtest {

// The episode `name` of type 1: the cutscene 01a.smk (line 10), then the level 01narshadda.jkl
// (line 11, light and dark powers 22 and 30, going on to line 12).
inline mox::TEpisode SampleEpisode(const std::string& name) {
  mox::TEpisode e;
  e.Name = name;
  e.Type = 1;
  e.Seqs.push_back({10, 1, 1, "CUT", "01a.smk", 0, 0, -1, -1});
  e.Seqs.push_back({11, 1, 1, "LEVEL", "01narshadda.jkl", 22, 30, 12, -1});
  return e;
}

} // namespace moxtest
