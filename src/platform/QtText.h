#pragma once
// Conversion of the program's byte strings to and from Qt strings at the widget edge (Latin-1).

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

} // namespace mox
