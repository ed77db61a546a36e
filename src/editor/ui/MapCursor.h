#pragma once
// The map's cursors: the saber of the cleave mode, drawn by code.

#include <QCursor>

namespace mox {

// A 32 x 32 cursor: a light blade from the upper left (the hot spot) to a grey hilt.
QCursor SaberCursor();

} // namespace mox
