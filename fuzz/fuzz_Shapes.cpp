// Feeds arbitrary bytes to the prefab shapes reader as a shapes file. Seeds: MoxData/shapes.tpl
// and the shapes files the shape tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/model/Sector.h"
#include "level/model/Shapes.h"

#include <cstdlib>
#include <exception>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = moxfuzz::TempFolder("fuzz_shapes") + "shapes.tpl";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  InitShapes();
  try {
    LoadShapes(path);
  } catch (const std::exception&) {
    // A damaged file raises with a message; what was read stays.
  }
  // Entry 0 is always the built-in cube; every shape's corners are vertices of its sector.
  if (ShapeList->Count() < 1) std::abort();
  for (int i = 0; i < ShapeList->Count(); ++i) {
    const TJKSector* s = GetShape(i);
    for (const TJKSurface* f : s->surfaces)
      for (int c = 0; c < f->VertexCount(); ++c)
        if (s->vertices.IndexOf(f->GetVertex(c)) < 0) std::abort();
  }
  FreeShapes();
  ResetMessages();
  return 0;
}
