// Feeds arbitrary bytes to the 3DO reader for the import's and the cache's geosets and asks
// the model for its box and radius. Seeds: the models the 3DO tests write when MOX_FUZZ_SEEDS
// names a folder.
#include "FuzzFiles.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/formats/resources/Model3DO.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = moxfuzz::TempFolder("fuzz_3do") + "in.3do";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  for (int wanted : {0, 3}) {
    std::unique_ptr<T3DO> m;
    try {
      m = T3DO::CreateFromFile(path, wanted);
    } catch (const EMoxError&) {
      continue; // a damaged model is refused with a message and gives no model
    }
    (void)m->GetBBox();
    (void)m->FindRadius();
    for (int i = 0; i < m->Meshes.Count(); ++i)
      for (int j = 0; j < m->Meshes[i]->faces.Count(); ++j)
        (void)m->GetMat(m->Meshes[i]->faces[j]->Mat);
  }
  ResetMessages();
  return 0;
}
