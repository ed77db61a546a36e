#pragma once
// The members of a D-Bus interface of the automation service as a table: each member's name,
// kind, argument signatures and the call into the automation object. The table's order is the
// order of the introspection data, so a member's dispatch id is its position there. Arguments
// are 32-bit integers ("i"), doubles ("d"), strings ("s"), booleans ("b"), objects as object
// paths ("o") and variants ("v"); the out values of a method follow its result.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox {

class TAutoClient;
class TAutoObject;

// A call the service refuses: the D-Bus error name and its text.
class EBusError : public std::runtime_error {
public:
  EBusError(const char* name, const std::string& text) : std::runtime_error(text), Name(name) {}
  const char* Name;
};

// Error names of the service.
inline constexpr const char* kErrorAutomation = "MOX.Error";
inline constexpr const char* kErrorItemGone = "MOX.Error.ItemGone";
inline constexpr const char* kErrorNoReference = "MOX.Error.NoReference";

// One call: its arguments, the client making it and the values it answers.
class TBusCall {
public:
  TBusCall(const QVariantList& in, TAutoClient& client) : In(in), Client(client) {}

  int Int(int i) const { return In.at(i).toInt(); }
  double Double(int i) const { return In.at(i).toDouble(); }
  bool Bool(int i) const { return In.at(i).toBool(); }
  // A string argument as the level's bytes.
  std::string Str(int i) const;

  void Return(int value) { Out.append(value); }
  void Return(double value) { Out.append(value); }
  void Return(bool value) { Out.append(value); }
  void Return(const std::string& value);
  // A value of the D-Bus type "v".
  void ReturnVariant(const QVariant& value);
  // A result and out values, in order.
  template <class... A> void Returns(const A&... values) { (Return(values), ...); }
  // Hands obj to the client as its object path: the object already counts partRefs references
  // for the client (a Get's, which the object's Release gives back); the client's variant adds
  // one more.
  void ReturnObject(TAutoObject* obj, int partRefs);
  // The client gives back one of its references on obj, which the caller then drops; raises
  // EBusError when it holds none.
  void GiveBack(const TAutoObject& obj);

  const QVariantList& In;
  TAutoClient& Client;
  QVariantList Out;
};

enum class TBusMemberKind { Method, ReadOnly, ReadWrite };

struct TBusMember {
  std::string Name;
  TBusMemberKind Kind;
  std::string In;  // a method's input signature; a property's type
  std::string Out; // a method's output signature: its result, then its out values
  std::function<void(TAutoObject&, TBusCall&)> Call;  // a method, or a property's read
  std::function<void(TAutoObject&, TBusCall&)> Write; // a property's write, from In[0]
};

struct TBusInterface {
  std::string Name;
  std::vector<TBusMember> Members;

  // The member of that name, or none.
  const TBusMember* Find(const QString& name) const;
  // The interface's introspection data, members in table order.
  QString Introspection() const;
};

// Table rows for a target class T: a method, a read-only and a read-write property.
template <class T, class F>
TBusMember BusMethod(const char* name, const char* in, const char* out, F f) {
  return {name,
          TBusMemberKind::Method,
          in,
          out,
          [f](TAutoObject& o, TBusCall& c) { f(static_cast<T&>(o), c); },
          {}};
}
template <class T, class R> TBusMember BusReadOnly(const char* name, const char* type, R read) {
  return {name,
          TBusMemberKind::ReadOnly,
          type,
          type,
          [read](TAutoObject& o, TBusCall& c) { read(static_cast<T&>(o), c); },
          {}};
}
template <class T, class R, class W>
TBusMember BusReadWrite(const char* name, const char* type, R read, W write) {
  return {name,
          TBusMemberKind::ReadWrite,
          type,
          type,
          [read](TAutoObject& o, TBusCall& c) { read(static_cast<T&>(o), c); },
          [write](TAutoObject& o, TBusCall& c) { write(static_cast<T&>(o), c); }};
}

// Whether a value a client sent fits the one-letter signature; numbers of another D-Bus type
// are converted when they fit ("d" takes any number, "i" any integer in range).
bool FitBusArgument(QVariant& value, char type);

// The interfaces of the automation objects, in their own files.
const TBusInterface& AppInterface();
const TBusInterface& LevelInterface();
const TBusInterface& SectorInterface();
const TBusInterface& SurfaceInterface();
const TBusInterface& ThingInterface();
const TBusInterface& LightInterface();
const TBusInterface& COGInterface();
const TBusInterface& TemplatesInterface();

} // namespace mox
