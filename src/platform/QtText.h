#pragma once
// Conversion of the program's byte strings to and from Qt strings at the widget edge (Latin-1),
// and of disk paths, which are the disk's own bytes (the local 8-bit encoding).

#include <QString>
#include <QStringDecoder>

#include <string>
#include <string_view>

namespace mox {

inline QString ToQString(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQString(const QString& s) {
  return s.toLatin1().toStdString();
}

// Why the text cannot be the level's text, which holds Latin-1 byte for byte (FromQString would
// turn any other character into '?'): "holds a character outside Latin-1, which the level's files
// cannot hold"; empty when every character is one of Latin-1.
inline std::string Latin1Fault(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() > 0xFF)
      return "holds a character outside Latin-1, which the level's files cannot hold";
  return {};
}

inline QString ToQPath(std::string_view s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQPath(const QString& s) {
  const QByteArray bytes = s.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A text of the program that may hold a path as well as the level's text (a message naming a
// file): read in the disk's encoding when it is valid there, else as Latin-1, so that neither
// kind turns into replacement characters.
inline QString ToQText(std::string_view s) {
  QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
  QString text = decode.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
  return decode.hasError() ? ToQString(s) : text;
}

} // namespace mox
