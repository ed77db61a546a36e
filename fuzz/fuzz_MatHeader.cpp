// Feeds arbitrary bytes to the MAT header reader and to the colormap palette and light-row
// readers.
#include "level/base/Messages.h"
#include "level/files/Files.h"
#include "level/formats/Colormap.h"
#include "level/formats/MatHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_mat_" + std::to_string(getpid()) + ".mat";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto f = TDiskFile::Create(path);
  try {
    (void)ReadMatInfo(*f);
  } catch (const std::exception&) {
  }
  TPalette palette{};
  (void)ReadCMPPalette(*f, palette);
  (void)ReadCMPLight(*f, palette);
  ResetMessages();
  return 0;
}
