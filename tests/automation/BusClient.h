#pragma once
// A client of the automation service as a plug-in is one: a bus connection of its own, used from
// a thread of its own with blocking calls, while the test's main thread serves the calls in its
// event loop.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace mox::test {

class TBusClient {
public:
  explicit TBusClient(const QString& name);
  // Leaves the bus.
  ~TBusClient();
  TBusClient(const TBusClient&) = delete;
  TBusClient& operator=(const TBusClient&) = delete;

  QDBusConnection& Bus() { return bus_; }
  QString UniqueName() const { return bus_.baseService(); }
  // The bus name the calls go to: "MOX.App", or an editor's own unique name.
  void SetService(const QString& service) { service_ = service; }

  // A method call on an object of the service, on the interface its path names (or iface);
  // the reply or the error.
  QDBusMessage Call(const QString& path, const QString& member, const QVariantList& args = {},
                    const QString& iface = {});
  // A call that must succeed: its values (none, after a reported failure).
  QVariantList Ok(const QString& path, const QString& member, const QVariantList& args = {},
                  const QString& iface = {});
  // A call that must fail: its error name; text receives the error's text.
  QString Fails(const QString& path, const QString& member, const QVariantList& args = {},
                QString* text = nullptr, const QString& iface = {});
  // A call answering one object: its path.
  QString Object(const QString& path, const QString& member, const QVariantList& args = {});
  // Properties through org.freedesktop.DBus.Properties.
  QVariant Get(const QString& path, const QString& property);
  void Set(const QString& path, const QString& property, const QVariant& value);
  // The root object's CreateApp.
  QString CreateApp();

private:
  QString name_;
  QDBusConnection bus_;
  QString service_ = "MOX.App";
};

// The interface a service path names: "/Sector/4" gives "MOX.Sector".
QString InterfaceOfPath(const QString& path);

// Runs the client's calls on a thread of their own, serving them in this thread's event loop
// until they are done.
void RunClient(TBusClient& client, const std::function<void(TBusClient&)>& calls);
// The same with a client of its own, which leaves the bus afterwards.
void RunClient(const std::function<void(TBusClient&)>& calls, const QString& name = "client");

// Serves events until done() holds or the time runs out; whether it held.
bool ServeUntil(const std::function<bool()>& done, int timeoutMs = 10000);

} // namespace mox::test
