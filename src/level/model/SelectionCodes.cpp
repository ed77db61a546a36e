/*
 * Packs positions into bit fields of a uint32 and reinterprets the result as int32. Field refuses
 * any value outside its width, and the decoders shift the unsigned bits and mask them back out.
 */
#include "level/model/SelectionCodes.h"

#include "level/base/Exceptions.h"

#include <string>

namespace mox {

namespace {

// Refuses a field outside 0..max, which would alias another item's code.
uint32_t Field(int value, int max, const char* what) {
  if (value < 0 || value > max)
    throw EListError(std::string(what) +
                     " number does not fit a selection code: " + std::to_string(value));
  return static_cast<uint32_t>(value);
}

uint32_t U(int32_t code) {
  return static_cast<uint32_t>(code);
}

int32_t Pack(uint32_t bits) {
  // A sector above 32767 sets the top bit, so the code becomes a negative int32. U turns it back
  // into the same unsigned bits.
  return static_cast<int32_t>(bits);
}

} // namespace

int32_t EncodeSCSF(int sector, int surface) {
  return Pack(Field(sector, 0xFFFF, "Sector") << 16 | Field(surface, 0xFFFF, "Surface"));
}
int SectorOfSCSF(int32_t code) {
  return static_cast<int>(U(code) >> 16);
}
int SurfaceOfSCSF(int32_t code) {
  return static_cast<int>(U(code) & 0xFFFF);
}

int32_t EncodeSCSFED(int sector, int surface, int edge) {
  // EncodeSCSFED(3, 5, 2) = 3·262144 + 5·256 + 2 = 787714. SectorOfSCSFED gives 787714 >> 18 = 3,
  // and EdgeOfSCSFED gives 787714 & 0xFF = 2.
  return Pack(Field(sector, 0x3FFF, "Sector") << 18 | Field(surface, 0x3FF, "Surface") << 8 |
              Field(edge, 0xFF, "Edge"));
}
int SectorOfSCSFED(int32_t code) {
  // The sector field is the top 14 bits, so no mask is needed after the shift.
  return static_cast<int>(U(code) >> 18);
}
int SurfaceOfSCSFED(int32_t code) {
  return static_cast<int>((U(code) >> 8) & 0x3FF);
}
int EdgeOfSCSFED(int32_t code) {
  return static_cast<int>(U(code) & 0xFF);
}

int32_t EncodeSCVX(int sector, int vertex) {
  return Pack(Field(sector, 0xFFFF, "Sector") << 16 | Field(vertex, 0xFFFF, "Vertex"));
}
int SectorOfSCVX(int32_t code) {
  return static_cast<int>(U(code) >> 16);
}
int VertexOfSCVX(int32_t code) {
  return static_cast<int>(U(code) & 0xFFFF);
}

int32_t EncodeTHFR(int thing, int frame) {
  return Pack(Field(thing, 0xFFFF, "Thing") << 16 | Field(frame, 0xFFFF, "Frame"));
}
int ThingOfTHFR(int32_t code) {
  return static_cast<int>(U(code) >> 16);
}
int FrameOfTHFR(int32_t code) {
  return static_cast<int>(U(code) & 0xFFFF);
}

} // namespace mox
