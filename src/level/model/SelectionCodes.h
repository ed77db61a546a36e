#pragma once
// Packed integer codes by which the selections name a surface, an edge, a vertex or a frame by
// positions. Encoding a field that would not fit raises EListError instead of silently naming
// another item; decoding shifts unsigned, so codes with the top bit set decode correctly.

#include <cstdint>

namespace mox {

// Surface: sector shl 16 + surface; both 0..65535.
int32_t EncodeSCSF(int sector, int surface);
int SectorOfSCSF(int32_t code);
int SurfaceOfSCSF(int32_t code);

// Edge: sector shl 18 + surface shl 8 + edge; sector 0..16383, surface 0..1023, edge 0..255.
// The edge of a surface is the corner index it starts at.
int32_t EncodeSCSFED(int sector, int surface, int edge);
int SectorOfSCSFED(int32_t code);
int SurfaceOfSCSFED(int32_t code);
int EdgeOfSCSFED(int32_t code);

// Vertex: sector shl 16 + vertex; both 0..65535.
int32_t EncodeSCVX(int sector, int vertex);
int SectorOfSCVX(int32_t code);
int VertexOfSCVX(int32_t code);

// Frame: thing shl 16 + frame (the frame's value index); both 0..65535.
int32_t EncodeTHFR(int thing, int frame);
int ThingOfTHFR(int32_t code);
int FrameOfTHFR(int32_t code);

} // namespace mox
