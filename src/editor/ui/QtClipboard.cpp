#include "editor/ui/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace mox {

QString TQtClipboard::MimeType(const std::string& format) {
  // For a format named X the type is application/x-qt-windows-mime;value="X"; the name's bytes are
  // read as Latin-1.
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"")
      .arg(QString::fromLatin1(format.data(), static_cast<qsizetype>(format.size())));
}

bool TQtClipboard::HasFormat(const std::string& format) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime && mime->hasFormat(MimeType(format));
}

bool TQtClipboard::GetData(const std::string& format, std::vector<uint8_t>& data) {
  // Cleared first, so a false result always leaves data empty.
  data.clear();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  // A clipboard with no data, or without this format, gives false.
  if (!mime || !mime->hasFormat(MimeType(format))) return false;
  const QByteArray bytes = mime->data(MimeType(format));
  data.assign(bytes.begin(), bytes.end());
  return true;
}

void TQtClipboard::SetData(const std::string& format, const std::vector<uint8_t>& data) {
  auto* mime = new QMimeData();
  mime->setData(MimeType(format), QByteArray(reinterpret_cast<const char*>(data.data()),
                                             static_cast<qsizetype>(data.size())));
  // The clipboard takes the data over and drops what it held.
  QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace mox
