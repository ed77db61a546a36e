#pragma once
// The object paths of the automation service: the root object "/" that makes application
// objects, and "/<Kind>/<serial>" for every automation object, the kind being that of its
// interface "MOX.<Kind>". A serial number is never reused while the program runs, so the path
// of a freed object names nothing.

#include "automation/core/AutoObject.h"

#include <QString>

namespace mox {

inline constexpr const char* kRootInterface = "MOX.Server";
inline constexpr const char* kObjectInterface = "MOX.Object";

// "App", "Level", "Templates", "Sector", "Surface", "Thing", "Light" or "COG".
QString AutoKindName(TAutoKind kind);
// "MOX." + the kind's name.
QString AutoInterfaceName(TAutoKind kind);
QString AutoObjectPath(const TAutoObject& obj);
// The live object of a path, or none (a malformed path, a freed object, a kind that does not
// match its serial).
TAutoObject* AutoObjectAt(const QString& path);

} // namespace mox
