#pragma once
// Conversion of the program's byte strings to and from Qt strings at the widget edge (Latin-1),
// and of disk paths, which are the disk's own bytes (the local 8-bit encoding).

#include <QString>

#include <string>
#include <string_view>

namespace mox {

inline QString ToQString(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQString(const QString& s) {
  return s.toLatin1().toStdString();
}

inline QString ToQPath(std::string_view s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQPath(const QString& s) {
  const QByteArray bytes = s.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace mox
