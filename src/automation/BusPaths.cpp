/*
 * Maps automation kinds to their names, interface names and object paths, and turns a path back
 * into the live object it names. AutoObjectAt splits "/<Kind>/<serial>", looks the serial up in
 * the live-object table and checks the kind, so a malformed, freed or mistyped path yields null.
 */
#include "automation/BusPaths.h"

#include <QStringList>

namespace mox {

QString AutoKindName(TAutoKind kind) {
  switch (kind) {
  case TAutoKind::App:
    return "App";
  case TAutoKind::Level:
    return "Level";
  case TAutoKind::Templates:
    return "Templates";
  case TAutoKind::Sector:
    return "Sector";
  case TAutoKind::Surface:
    return "Surface";
  case TAutoKind::Thing:
    return "Thing";
  case TAutoKind::Light:
    return "Light";
  case TAutoKind::COG:
    return "COG";
  }
  return "Object";
}

QString AutoInterfaceName(TAutoKind kind) {
  return "MOX." + AutoKindName(kind);
}

QString AutoObjectPath(const TAutoObject& obj) {
  return QString("/%1/%2").arg(AutoKindName(obj.Kind())).arg(obj.Serial());
}

TAutoObject* AutoObjectAt(const QString& path) {
  const QStringList parts = path.split('/');
  if (parts.size() != 3 || !parts[0].isEmpty()) return nullptr;
  bool ok = false;
  const int serial = parts[2].toInt(&ok);
  // Turning the serial back into text rejects forms that toInt accepts but AutoObjectPath never
  // writes, such as "007", so each object has exactly one path.
  if (!ok || serial <= 0 || parts[2] != QString("%1").arg(serial)) return nullptr;
  TAutoObject* obj = FindAutoObject(serial);
  // A live serial under another kind's name names nothing, e.g. "/Thing/5" when serial 5 is a
  // sector.
  if (!obj || AutoKindName(obj->Kind()) != parts[1]) return nullptr;
  return obj;
}

} // namespace mox
