// Reads arbitrary bytes as a project file, writes the level read, and reads that file back, as
// opening and saving a project in the editor does, with the shipped template library loaded.
// Fails when the reader refuses or reads only in part what the writer wrote, or reads back a
// different level (within the decimals the file keeps). Seeds: the files the project file tests
// read and write.
#include "FuzzFiles.h"
#include "LevelComparison.h"
#include "RoundTrip.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/formats/level/ReadResult.h"
#include "level/model/Level.h"
#include "level/resources/GameMode.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreateLevel();
  ResetMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_moxroundtrip");
  static const std::string in = dir + "in.mox";
  static const std::string out = dir + "out.mox";
  moxfuzz::WriteFile(in, moxfuzz::Bytes(data, size));
  moxfuzz::LoadShippedTemplates();
  ResetGameMode();
  bool read = true;
  try {
    Level->LoadFromMox(in);
  } catch (const EMoxError&) {
    read = false; // a file that holds no level
  }
  bool saved = read;
  if (read) {
    moxfuzz::LoadShippedTemplates(Level->LevelTemplates);
    try {
      Level->SaveToMox(out);
    } catch (const std::exception&) {
      saved = false; // the writer refused the level, with its reason
    }
  }
  if (saved) {
    moxfuzz::LoadShippedTemplates();
    TJKLevel back;
    TReadResult result;
    try {
      result = back.LoadFromMox(out);
    } catch (const std::exception& e) {
      moxfuzz::RoundTripFault("project file",
                              std::string("the written file is refused: ") + e.what());
    }
    if (!result.Complete)
      moxfuzz::RoundTripFault("project file",
                              "the written file reads only in part: " + result.FirstProblem);
    const std::string difference =
        moxfuzz::TLevelComparison({.coordinates = 6, .texture = 2, .light = 4})
            .Difference(*Level, back);
    if (!difference.empty()) moxfuzz::RoundTripFault("project file", difference);
  }
  ResetLevel();
  ResetMessages();
  Progress.ResetRecord();
  return 0;
}
