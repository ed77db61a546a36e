#pragma once
// The round-trip targets: arbitrary bytes are read as a level file, the level read is written,
// and that file is read back, as opening and saving a level in the editor does, with the shipped
// template library loaded. A target fails when the reader refuses or reads only in part what the
// writer wrote, or reads back a different level (within the decimals the file keeps).

#include "FuzzFiles.h"
#include "LevelComparison.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/formats/level/ReadResult.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace moxfuzz {

// The template library as the editor has it: the shipped MoxData/master.tpl (its folder is
// MOX_SHIPPED_DATA), then the level's own templates when a level is given.
inline void LoadShippedTemplates(const std::vector<std::string>& levelTemplates = {}) {
  mox::InitTemplateLib();
  if (!mox::TemplateLib->LoadFromFile(std::string(MOX_SHIPPED_DATA) + "/master.tpl")) {
    std::fprintf(stderr, "The shipped template library cannot be read\n");
    std::abort();
  }
  mox::TemplateLib->SetLevelTemplates(levelTemplates);
}

// One round trip of the input through a format: `load` reads a file into a level, `save` writes
// one; `format` names the format in a finding, `extension` its files.
template <class Load, class Save>
void RoundTrip(const uint8_t* data, size_t size, const char* format, const char* extension,
               Load load, Save save, const TLevelPrecision& precision) {
  static const std::string dir = TempFolder("fuzz_roundtrip");
  const std::string in = dir + "in" + extension, out = dir + "out" + extension;
  WriteFile(in, Bytes(data, size));
  LoadShippedTemplates();
  mox::ResetGameMode();
  bool saved = true;
  try {
    load(*mox::Level, in);
    // The library is loaded again once the level is open, with the level's own templates.
    LoadShippedTemplates(mox::Level->LevelTemplates);
  } catch (const mox::EMoxError&) {
    saved = false; // a file that holds no level
  }
  if (saved) {
    try {
      save(*mox::Level, out);
    } catch (const std::exception&) {
      saved = false; // the writer refused the level, with its reason
    }
  }
  if (saved) {
    // A new session: the library as shipped, the level's own templates from the file.
    LoadShippedTemplates();
    mox::TJKLevel back;
    mox::TReadResult result;
    try {
      result = load(back, out);
    } catch (const std::exception& e) {
      Fail(format, (std::string("the written file is refused: ") + e.what()).c_str());
    }
    if (!result.Complete)
      Fail(format, ("the written file reads only in part: " + result.FirstProblem).c_str());
    const std::string difference = TLevelComparison(precision).Difference(*mox::Level, back);
    if (!difference.empty()) Fail(format, difference.c_str());
  }
  mox::ResetLevel();
  mox::ResetMessages();
  mox::Progress.ResetRecord();
}

} // namespace moxfuzz
