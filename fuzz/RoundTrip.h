#pragma once
// What the round-trip targets share: the shipped template library, loaded afresh for each input
// as the editor loads it when it opens a level, and the end of a target that found a fault.

#include "level/model/Templates.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace moxfuzz {

// The template library as the editor has it: the shipped MoxData/master.tpl (its folder is
// MOX_FUZZ_DATA_DIR), then the level's own templates when a level is given.
inline void LoadShippedTemplates(const std::vector<std::string>& levelTemplates = {}) {
  mox::InitTemplateLib();
  if (!mox::TemplateLib->LoadFromFile(std::string(MOX_FUZZ_DATA_DIR) + "/master.tpl")) {
    std::fprintf(stderr, "The shipped template library cannot be read\n");
    std::abort();
  }
  mox::TemplateLib->AddLevelTemplates(levelTemplates);
}

// Ends the target: the round trip did not give back what was written.
[[noreturn]] inline void RoundTripFault(const char* format, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", format, what.c_str());
  std::abort();
}

} // namespace moxfuzz
