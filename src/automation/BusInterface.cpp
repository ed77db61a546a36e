/*
 * Converts between D-Bus message values and the level's types: TBusCall reads a call's arguments
 * and collects its answers, TBusInterface finds members and writes introspection XML, and
 * FitBusArgument checks and converts one argument against a one-letter type.
 */
#include "automation/BusInterface.h"

#include "automation/BusPaths.h"
#include "automation/core/AutoClient.h"
#include "automation/core/AutoObject.h"
#include "level/base/Exceptions.h"
#include "platform/QtText.h"

#include <QDBusObjectPath>
#include <QDBusVariant>

#include <climits>
#include <cmath>

namespace mox {

namespace {

// The text in double quotes for a message, as QuotedText gives the level's texts: control
// characters as \xNN, a long text cut after its first 40 characters; in UTF-8, which the
// answer's text is read in.
std::string QuotedClientText(const QString& text) {
  constexpr qsizetype kShown = 40;
  // Cut only above 43 characters, so the "..." never makes the text longer: 43 characters show
  // whole, 44 show 40 and "...".
  const bool cut = text.size() > kShown + 3;
  QString q = "\"";
  for (const QChar c : cut ? text.left(kShown) : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      q += "\\x" + QString::number(c.unicode(), 16).rightJustified(2, '0').toUpper();
    else
      q += c;
  }
  q += cut ? "...\"" : "\"";
  return q.toUtf8().toStdString();
}

} // namespace

std::string TBusCall::Str(int i) const {
  const QString text = In.at(i).toString();
  // A non-empty fault means the text does not fit the level's Latin-1 texts.
  if (const std::string fault = Latin1Fault(text); !fault.empty())
    throw EMoxError("Not a valid text: " + QuotedClientText(text) + " " + fault);
  return FromQString(text);
}

bool TBusCall::IsLevelText(int i) const {
  return Latin1Fault(In.at(i).toString()).empty();
}

std::string TBusCall::Path(int i) const {
  return FromQPath(In.at(i).toString());
}

void TBusCall::Return(const std::string& value) {
  Out.append(ToQString(value));
}

void TBusCall::ReturnPath(const std::string& path) {
  Out.append(ToQPath(path));
}

void TBusCall::ReturnVariant(const QVariant& value) {
  Out.append(QVariant::fromValue(QDBusVariant(value)));
}

void TBusCall::ReturnObject(TAutoObject* obj, int partRefs) {
  // One object reference is taken, and the client is recorded to hold partRefs + 1.
  obj->AddRef();
  Client.Hand(obj, partRefs + 1);
  Out.append(QVariant::fromValue(QDBusObjectPath(AutoObjectPath(*obj))));
}

void TBusCall::GiveBack(const TAutoObject& obj) {
  // Removes only the client's record; the object's reference count is not touched here.
  if (!Client.Take(&obj))
    throw EBusError(kErrorNoReference, "The client holds no reference on this object");
}

const TBusMember* TBusInterface::Find(const QString& name) const {
  // A linear search; the first member of that name wins.
  const std::string n = name.toStdString();
  for (const TBusMember& m : Members)
    if (m.Name == n) return &m;
  return nullptr;
}

QString TBusInterface::Introspection() const {
  QString xml = QString("  <interface name=\"%1\">\n").arg(QString::fromStdString(Name));
  for (const TBusMember& m : Members) {
    const QString name = QString::fromStdString(m.Name);
    // A property's type is its In letter.
    if (m.Kind != TBusMemberKind::Method) {
      xml += QString("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                 .arg(name, QString::fromStdString(m.In),
                      m.Kind == TBusMemberKind::ReadOnly ? "read" : "readwrite");
      continue;
    }
    xml += QString("    <method name=\"%1\">\n").arg(name);
    for (char t : m.In)
      xml += QString("      <arg type=\"%1\" direction=\"in\"/>\n").arg(QChar(t));
    for (char t : m.Out)
      xml += QString("      <arg type=\"%1\" direction=\"out\"/>\n").arg(QChar(t));
    xml += "    </method>\n";
  }
  xml += "  </interface>\n";
  return xml;
}

bool FitBusArgument(QVariant& value, char type) {
  const int id = value.metaType().id();
  const auto isInteger = [id] {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
      return true;
    default:
      return false;
    }
  };
  switch (type) {
  // Any integer type within int range is accepted and converted: a 64-bit 42 becomes the int 42,
  // while an unsigned 64-bit 3000000000 is refused by the check below.
  case 'i': {
    if (id == QMetaType::Int) return true;
    if (!isInteger()) return false;
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (id == QMetaType::ULongLong && value.toULongLong() > static_cast<qulonglong>(INT_MAX))
      return false;
    if (!ok || v < INT_MIN || v > INT_MAX) return false;
    value = QVariant(static_cast<int>(v));
    return true;
  }
  case 'd':
    if (id == QMetaType::Double) return true;
    // Integers of any size become doubles; texts and booleans are refused.
    if (!isInteger()) return false;
    value = QVariant(value.toDouble());
    return true;
  case 's':
    return id == QMetaType::QString;
  case 'b':
    return id == QMetaType::Bool;
  // Letters not listed, 'v' among them, never fit.
  default:
    return false;
  }
}

} // namespace mox
