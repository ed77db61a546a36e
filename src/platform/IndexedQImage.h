#pragma once
// The one conversion of the image readers' pictures to Qt: an 8-bit indexed QImage with the
// picture's palette as its colour table.

#include <QImage>

namespace mox {

struct TIndexedImage;

// A QImage of Format_Indexed8 with the picture's size, lines and 256 opaque colours; it owns a
// copy of the pixels. An empty picture gives a null QImage. Needs no display, so any thread may
// call it.
QImage ToQImage(const TIndexedImage& image);

} // namespace mox
