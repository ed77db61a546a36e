// The screen reader of the end-to-end scenario: grabs the X screen or one window of it and
// reports what the scenario checks on the picture, without ever touching the program under test.
//
// Usage: mox_screen_tool WINDOW [options]
//   WINDOW             "root" for the whole screen, else an X window id (decimal or 0x hex)
//   --crop X Y W H     only this rectangle of the grab (window coordinates)
//   --save FILE.png    saves the (cropped) picture
//   --color RRGGBB     counts the pixels of that colour and their bounding box (repeatable)
//   --dark LEVEL       counts the pixels darker than LEVEL (0..255, by their grey value)
//   --top N            lists the N most frequent colours with their counts
// Prints one JSON object: the picture's size, a hash of its pixels, the number of distinct
// colours, the mean grey value, and per colour the count and the box [x1, y1, x2, y2] in the
// grabbed window's coordinates (crop included).
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct TColourCount {
  QRgb Colour = 0;
  std::string Text;
  long Count = 0;
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
};

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s WINDOW [--crop X Y W H] [--save FILE.png] [--color RRGGBB]... "
               "[--dark LEVEL]\n",
               program);
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) return Usage(argv[0]);
  const std::string window = argv[1];
  WId id = 0;
  if (window != "root") {
    char* end = nullptr;
    id = static_cast<WId>(std::strtoull(window.c_str(), &end, 0));
    if (!end || *end) return Usage(argv[0]);
  }
  int cx = 0, cy = 0, cw = -1, ch = -1;
  std::string save;
  std::vector<TColourCount> colours;
  int dark = -1;
  int top = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--crop" && i + 4 < argc) {
      cx = std::atoi(argv[++i]);
      cy = std::atoi(argv[++i]);
      cw = std::atoi(argv[++i]);
      ch = std::atoi(argv[++i]);
    } else if (arg == "--save" && i + 1 < argc) {
      save = argv[++i];
    } else if (arg == "--color" && i + 1 < argc) {
      TColourCount c;
      c.Text = argv[++i];
      c.Colour = static_cast<QRgb>(std::strtoul(c.Text.c_str(), nullptr, 16)) & 0xFFFFFFu;
      colours.push_back(c);
    } else if (arg == "--dark" && i + 1 < argc) {
      dark = std::atoi(argv[++i]);
    } else if (arg == "--top" && i + 1 < argc) {
      top = std::atoi(argv[++i]);
    } else {
      return Usage(argv[0]);
    }
  }

  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    std::fprintf(stderr, "no screen\n");
    return 1;
  }
  QImage shot = screen->grabWindow(id).toImage().convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "window %s could not be grabbed\n", window.c_str());
    return 1;
  }
  if (cw >= 0 && ch >= 0) shot = shot.copy(cx, cy, cw, ch);
  else {
    cx = 0;
    cy = 0;
  }

  long darkCount = 0;
  double greySum = 0;
  std::map<QRgb, long> histogram;
  // One bit per 24-bit colour: which colours the picture holds.
  std::vector<bool> seen(1u << 24);
  long distinct = 0;
  for (int y = 0; y < shot.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = row[x] & 0xFFFFFFu;
      if (top > 0) ++histogram[p];
      if (!seen[p]) {
        seen[p] = true;
        ++distinct;
      }
      greySum += qGray(p);
      if (dark >= 0 && qGray(p) < dark) ++darkCount;
      for (TColourCount& c : colours) {
        if (p != c.Colour) continue;
        if (c.Count == 0) {
          c.X1 = c.X2 = x;
          c.Y1 = c.Y2 = y;
        }
        ++c.Count;
        c.X1 = std::min(c.X1, x);
        c.X2 = std::max(c.X2, x);
        c.Y1 = std::min(c.Y1, y);
        c.Y2 = std::max(c.Y2, y);
      }
    }
  }
  if (!save.empty() && !shot.save(QString::fromLocal8Bit(save.c_str()))) {
    std::fprintf(stderr, "%s could not be written\n", save.c_str());
    return 1;
  }
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(shot.constBits()),
                                          static_cast<qsizetype>(shot.sizeInBytes())),
                               QCryptographicHash::Sha1)
          .toHex();
  const long pixels = static_cast<long>(shot.width()) * shot.height();
  std::printf("{\"width\": %d, \"height\": %d, \"hash\": \"%s\", \"dark\": %ld, "
              "\"distinct\": %ld, \"mean\": %.2f, \"colors\": {",
              shot.width(), shot.height(), hash.constData(), darkCount, distinct,
              pixels > 0 ? greySum / static_cast<double>(pixels) : 0.0);
  for (size_t i = 0; i < colours.size(); ++i) {
    const TColourCount& c = colours[i];
    std::printf("%s\"%s\": {\"count\": %ld, \"box\": [%d, %d, %d, %d]}", i ? ", " : "",
                c.Text.c_str(), c.Count, c.X1 + cx, c.Y1 + cy, c.X2 + cx, c.Y2 + cy);
  }
  std::printf("}, \"top\": [");
  std::vector<std::pair<long, QRgb>> frequent;
  for (const auto& [colour, count] : histogram)
    frequent.emplace_back(count, colour);
  std::sort(frequent.rbegin(), frequent.rend());
  for (int i = 0; i < top && i < static_cast<int>(frequent.size()); ++i)
    std::printf("%s[\"%06X\", %ld]", i ? ", " : "", frequent[static_cast<size_t>(i)].second,
                frequent[static_cast<size_t>(i)].first);
  std::printf("]}\n");
  return 0;
}
