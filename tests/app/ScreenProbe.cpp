// The screen probe of the editor's start-up test: waits until the screen of the X display shows
// at least a number of pixels of one colour, then saves the screen to a file. It only reads the
// screen; the program under test is never touched.
// Usage: mox_screen_probe RRGGBB MIN_PIXELS TIMEOUT_SECONDS SHOT.png
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s RRGGBB MIN_PIXELS TIMEOUT_SECONDS SHOT.png\n", argv[0]);
    return 2;
  }
  const QRgb want = static_cast<QRgb>(std::strtoul(argv[1], nullptr, 16)) & 0xFFFFFFu;
  const long wanted = std::atol(argv[2]);
  const qint64 timeoutMs = std::atol(argv[3]) * 1000LL;
  QElapsedTimer clock;
  clock.start();
  QImage shot;
  long count = 0;
  while (true) {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    count = 0;
    for (int y = 0; y < shot.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
      for (int x = 0; x < shot.width(); ++x)
        if ((row[x] & 0xFFFFFFu) == want) ++count;
    }
    if (count >= wanted || clock.elapsed() > timeoutMs) break;
    QThread::msleep(250);
  }
  shot.save(QString::fromLocal8Bit(argv[4]));
  std::printf("%ld pixels of #%s on the screen after %lld ms (at least %ld wanted)\n", count,
              argv[1], static_cast<long long>(clock.elapsed()), wanted);
  return count >= wanted ? 0 : 1;
}
