/*
 * Copies an indexed picture's palette and pixel rows into a new 8-bit QImage.
 */
#include "platform/IndexedQImage.h"

#include "level/formats/images/IndexedImage.h"

#include <QList>

#include <cstring>

namespace mox {

QImage ToQImage(const TIndexedImage& image) {
  if (image.Width <= 0 || image.Height <= 0) return QImage();
  QImage q(image.Width, image.Height, QImage::Format_Indexed8);
  if (q.isNull()) return q;
  QList<QRgb> colours;
  colours.reserve(static_cast<qsizetype>(image.Pal.size()));
  for (const TPalEntry& e : image.Pal)
    colours.append(qRgb(e.Red, e.Green, e.Blue));
  q.setColorTable(colours);
  // Rows are copied one at a time because QImage pads each scanline to 4 bytes: a width of 3 gives
  // 4-byte lines.
  for (int y = 0; y < image.Height; ++y)
    std::memcpy(q.scanLine(y), image.Line(y), static_cast<size_t>(image.Width));
  return q;
}

} // namespace mox
