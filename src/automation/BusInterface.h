#pragma once
// The members of a D-Bus interface of the automation service as a table: each member's name,
// kind, argument signatures and the call into the automation object. The table's order is the
// order of the introspection data, so a member's dispatch id is its position there. Arguments
// are 32-bit integers ("i"), doubles ("d"), strings ("s"), booleans ("b"), objects as object
// paths ("o") and variants ("v"); the out values of a method follow its result.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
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
  // A string argument as the level's bytes (Latin-1, byte for byte); a text with a character
  // outside Latin-1, which the level cannot hold, is refused with EMoxError "Not a valid name:
  // ..." rather than changed.
  std::string Str(int i) const;
  // Whether the string argument holds a text the level can (Str would take it).
  bool IsLevelText(int i) const;
  // A string argument that names a file: the disk's bytes of the path, in the file system's
  // encoding.
  std::string Path(int i) const;

  void Return(int value) { Out.append(value); }
  void Return(double value) { Out.append(value); }
  void Return(bool value) { Out.append(value); }
  // A text of the level, as Latin-1.
  void Return(const std::string& value);
  // A path, in the file system's encoding.
  void ReturnPath(const std::string& path);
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

// The one-letter signature of a value type, and the reading of a call's argument of that type.
template <class V> struct TBusType;
template <> struct TBusType<int> {
  static constexpr char kLetter = 'i';
  static int Read(const TBusCall& c, int i) { return c.Int(i); }
};
template <> struct TBusType<double> {
  static constexpr char kLetter = 'd';
  static double Read(const TBusCall& c, int i) { return c.Double(i); }
};
template <> struct TBusType<bool> {
  static constexpr char kLetter = 'b';
  static bool Read(const TBusCall& c, int i) { return c.Bool(i); }
};
template <> struct TBusType<std::string> {
  static constexpr char kLetter = 's';
  static std::string Read(const TBusCall& c, int i) { return c.Str(i); }
};

// The value type of a member function's parameter, and whether the parameter is an out value:
// one by plain reference is, one by value or by const reference is an argument the client sends.
template <class P> using TBusValue = std::remove_cv_t<std::remove_reference_t<P>>;
template <class P>
inline constexpr bool kBusOut =
    std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

// Calls f with the client's arguments and zeroed out values, then answers its result and the out
// values in order.
template <class T, class R, class... P, std::size_t... K>
void CallBusMember(T& t, R (T::*f)(P...), [[maybe_unused]] TBusCall& c, std::index_sequence<K...>) {
  // The position among the client's arguments of each parameter that is one.
  [[maybe_unused]] constexpr std::array<int, sizeof...(P) + 1> argument = [] {
    constexpr bool out[] = {kBusOut<P>..., false};
    std::array<int, sizeof...(P) + 1> a{};
    for (std::size_t k = 1; k < a.size(); ++k)
      a[k] = a[k - 1] + (out[k - 1] ? 0 : 1);
    return a;
  }();
  [[maybe_unused]] std::tuple<TBusValue<P>...> values{
      (kBusOut<P> ? TBusValue<P>{} : TBusType<TBusValue<P>>::Read(c, argument[K]))...};
  if constexpr (std::is_void_v<R>)
    (t.*f)(std::get<K>(values)...);
  else
    c.Return((t.*f)(std::get<K>(values)...));
  (
      [&] {
        if constexpr (kBusOut<P>) c.Return(std::get<K>(values));
      }(),
      ...);
}

// Table rows straight from member functions of T, their signatures read from the functions'
// types: a method answers its result, then its out values in order; a property is read by a
// getter and written by a setter of one value.
template <class T, class R, class... P> TBusMember BusMethod(const char* name, R (T::*f)(P...)) {
  std::string in, out;
  if constexpr (!std::is_void_v<R>) out += TBusType<R>::kLetter;
  (((kBusOut<P> ? out : in) += TBusType<TBusValue<P>>::kLetter), ...);
  return {name,
          TBusMemberKind::Method,
          in,
          out,
          [f](TAutoObject& o, TBusCall& c) {
            CallBusMember(static_cast<T&>(o), f, c, std::index_sequence_for<P...>{});
          },
          {}};
}
template <class T, class R> TBusMember BusReadOnly(const char* name, R (T::*get)()) {
  const std::string type(1, TBusType<R>::kLetter);
  return {name,
          TBusMemberKind::ReadOnly,
          type,
          type,
          [get](TAutoObject& o, TBusCall& c) { c.Return((static_cast<T&>(o).*get)()); },
          {}};
}
template <class T, class R, class V>
TBusMember BusReadWrite(const char* name, R (T::*get)(), void (T::*set)(V)) {
  static_assert(std::is_same_v<TBusValue<V>, R>, "a property is read and written as one type");
  const std::string type(1, TBusType<R>::kLetter);
  return {
      name,
      TBusMemberKind::ReadWrite,
      type,
      type,
      [get](TAutoObject& o, TBusCall& c) { c.Return((static_cast<T&>(o).*get)()); },
      [set](TAutoObject& o, TBusCall& c) { (static_cast<T&>(o).*set)(TBusType<R>::Read(c, 0)); }};
}

// The Release of an object a client holds: the client gives back the reference it was handed.
template <class T> TBusMember BusRelease() {
  return BusMethod<T>("Release", "", "", [](T& t, TBusCall& c) {
    c.GiveBack(t);
    t.Release();
  });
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
