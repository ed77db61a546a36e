/*
 * Serves automation objects on a D-Bus connection. One virtual object registered at "/" with its
 * sub-paths takes every message, and HandleMessage puts each method call in waiting_. ServeWaiting
 * answers the waiting calls one at a time from the event loop, holding back while a modal widget
 * is active and trying again by a 20 ms timer. Answer turns what Dispatch returns, or throws, into
 * a reply; Dispatch routes by path and interface to CreateApp, the Properties interface, the
 * reference members or the member table of the object's kind. Each sender gets a TAutoClient in
 * clients_, made on first use and watched for leaving the bus; a sender that leaves is dropped
 * through the same queue, and one that holds nothing is dropped after each answer.
 */
#include "automation/AutomationServer.h"

#include "automation/AutomationWindows.h"
#include "automation/BusInterface.h"
#include "automation/BusPaths.h"
#include "automation/core/AutoClient.h"
#include "automation/core/AutomationRegistration.h"
#include "automation/core/MoxApp.h"
#include "automation/core/OLELevel.h"
#include "editor/main/Plugins.h"
#include "level/base/Messages.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>

namespace mox {

namespace {

// Standard D-Bus interface and error names, used to route messages and to name error replies.
constexpr const char* kIntrospectable = "org.freedesktop.DBus.Introspectable";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
constexpr const char* kUnknownInterface = "org.freedesktop.DBus.Error.UnknownInterface";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr const char* kReadOnly = "org.freedesktop.DBus.Error.PropertyReadOnly";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";

// Picks the member table for an object's kind; a kind outside the listed ones reaches the throw,
// which a caller's reply reports as UnknownObject.
const TBusInterface& InterfaceOf(TAutoKind kind) {
  switch (kind) {
  case TAutoKind::App:
    return AppInterface();
  case TAutoKind::Level:
    return LevelInterface();
  case TAutoKind::Sector:
    return SectorInterface();
  case TAutoKind::Surface:
    return SurfaceInterface();
  case TAutoKind::Thing:
    return ThingInterface();
  case TAutoKind::Light:
    return LightInterface();
  case TAutoKind::COG:
    return COGInterface();
  case TAutoKind::Templates:
    return TemplatesInterface();
  }
  throw EBusError(kUnknownObject, "This object has no interface");
}

// The arguments of a call checked against a signature; numbers of another type are converted
// where they fit.
QVariantList CheckedArguments(const QDBusMessage& msg, const std::string& signature) {
  // The signature holds one letter per argument, so the count must equal its length: "ss" needs
  // exactly two. FitBusArgument may convert args[i] in place, so the list returned holds the
  // converted values, and the loop stops at the first mismatch.
  QVariantList args = msg.arguments();
  bool fits = args.size() == static_cast<qsizetype>(signature.size());
  for (qsizetype i = 0; fits && i < args.size(); ++i)
    fits = FitBusArgument(args[i], signature[static_cast<size_t>(i)]);
  if (!fits)
    throw EBusError(kInvalidArgs, "Wrong arguments: (" + signature + ") expected, (" +
                                      msg.signature().toStdString() + ") given");
  return args;
}

const char* const kObjectInterfaceXml = "  <interface name=\"MOX.Object\">\n"
                                        "    <method name=\"AddRef\"/>\n"
                                        "    <method name=\"Release\"/>\n"
                                        "  </interface>\n";

const char* const kRootInterfaceXml = "  <interface name=\"MOX.Server\">\n"
                                      "    <method name=\"CreateApp\">\n"
                                      "      <arg type=\"o\" direction=\"out\"/>\n"
                                      "    </method>\n"
                                      "  </interface>\n";

} // namespace

// Every path of the bus connection reaches the server through this object.
class TAutomationBusObject : public QDBusVirtualObject {
public:
  explicit TAutomationBusObject(TAutomationServer& server) : server_(server) {}
  QString introspect(const QString& path) const override { return server_.Introspection(path); }
  bool handleMessage(const QDBusMessage& msg, const QDBusConnection&) override {
    // Introspection is answered by the bus layer through introspect, with the standard
    // interfaces added.
    if (msg.interface() == kIntrospectable) return false;
    // Every other message goes to the server, signals included; HandleMessage ignores whatever is
    // not a method call.
    server_.HandleMessage(msg);
    return true;
  }

private:
  TAutomationServer& server_;
};

// The watcher starts with no names and reports only unregistration; ClientOf adds each client's
// name. retry_ fires once, 20 ms after a modal widget held the queue back.
TAutomationServer::TAutomationServer(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus),
      watcher_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &TAutomationServer::ClientVanished);
  retry_.setSingleShot(true);
  retry_.setInterval(20);
  connect(&retry_, &QTimer::timeout, this, &TAutomationServer::ServeWaiting);
}

TAutomationServer::~TAutomationServer() {
  Stop();
}

namespace {
constexpr const char* kServiceConnection = "MoxAutomation";
}

QDBusConnection TAutomationServer::ServiceConnection() {
  return QDBusConnection::connectToBus(QDBusConnection::SessionBus, kServiceConnection);
}

void TAutomationServer::CloseServiceConnection() {
  QDBusConnection::disconnectFromBus(kServiceConnection);
}

bool TAutomationServer::Start(std::string& error) {
  // A second Start does nothing. Each failure below undoes what was registered before it, so that
  // Start can be tried again.
  if (started_) return true;
  if (!bus_.isConnected()) {
    error = "there is no session bus";
    return false;
  }
  object_ = std::make_unique<TAutomationBusObject>(*this);
  // SubPath makes every path under "/" reach object_, so objects need no registration of their
  // own.
  if (!bus_.registerVirtualObject("/", object_.get(), QDBusConnection::SubPath)) {
    object_.reset();
    error = "the service's objects cannot be registered on the bus";
    return false;
  }
  // Heard before the request, so that a name given at once or later is never missed; the answer
  // for a name given at once comes from the event loop, after ownsName_ is set below.
  connect(bus_.interface(), &QDBusConnectionInterface::serviceRegistered, this,
          &TAutomationServer::NameAcquired, Qt::UniqueConnection);
  // Queued behind a program that owns the name, never replacing it nor replaced.
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      bus_.interface()->registerService(kAutomationServiceName,
                                        QDBusConnectionInterface::QueueService,
                                        QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() == QDBusConnectionInterface::ServiceNotRegistered) {
    bus_.unregisterObject("/", QDBusConnection::UnregisterTree);
    object_.reset();
    error = std::string("the bus refused the name ") + kAutomationServiceName;
    if (!reply.isValid()) error += ": " + FromQString(reply.error().message());
    return false;
  }
  // ServiceQueued leaves ownsName_ false; NameAcquired sets it when the name arrives later.
  ownsName_ = reply.value() == QDBusConnectionInterface::ServiceRegistered;
  InstallAutomationLevelWatch();
  windows_ = std::make_unique<TAutomationWindows>();
  // The global pointer is cleared in Stop before windows_ is destroyed.
  SetAppWindows(windows_.get());
  started_ = true;
  // Plug-ins get the unique name, which reaches this service whether or not it owns the well-known
  // name.
  SetPluginBusName(FromQString(bus_.baseService()));
  // Said from the event loop, once the start-up (whose open of a level given on the command line
  // clears the Messages window) is done, and only while the name is still another's.
  if (!ownsName_)
    QTimer::singleShot(0, this, [this] {
      // Checked again, since the service may have stopped or taken the name before this runs.
      if (started_ && !ownsName_)
        PanMessage(mkWarning, std::string("Another program owns the name ") +
                                  kAutomationServiceName +
                                  ": the editor takes it when that program leaves the bus; until "
                                  "then, only the plug-ins it starts reach it");
    });
  return true;
}

void TAutomationServer::NameAcquired(const QString& name) {
  // serviceRegistered is emitted for names other programs register too, so only this service's
  // name counts, and only once.
  if (!started_ || ownsName_ || name != kAutomationServiceName) return;
  ownsName_ = true;
  PanMessage(mkInfo, std::string("The editor took the name ") + kAutomationServiceName +
                         ": every plug-in reaches it now");
}

void TAutomationServer::Stop() {
  // Calls not answered yet are dropped with the service; their clients hear that it left.
  waiting_.clear();
  retry_.stop();
  // Everything the clients hold goes first, while the level watch is still there.
  std::map<QString, std::unique_ptr<TAutoClient>> clients;
  // Swapped out so that clients_ is already empty while the clients are destroyed by clear.
  clients.swap(clients_);
  for (auto& [name, client] : clients)
    watcher_.removeWatchedService(name);
  clients.clear();
  if (!started_) return;
  started_ = false;
  ownsName_ = false;
  // Cleared only if the plug-ins were told this connection's name.
  if (PluginBusName() == FromQString(bus_.baseService())) SetPluginBusName({});
  // Releases the name, or leaves the queue for it.
  bus_.unregisterService(kAutomationServiceName);
  bus_.unregisterObject("/", QDBusConnection::UnregisterTree);
  object_.reset();
  SetAppWindows(nullptr);
  windows_.reset();
  RemoveAutomationLevelWatch();
}

QString TAutomationServer::Introspection(const QString& path) const {
  if (path == "/") return kRootInterfaceXml;
  const TAutoObject* obj = AutoObjectAt(path);
  // An unknown path or a kind with no table gives empty introspection.
  if (!obj) return {};
  try {
    return InterfaceOf(obj->Kind()).Introspection() + kObjectInterfaceXml;
  } catch (const std::exception&) {
    return {};
  }
}

void TAutomationServer::HandleMessage(const QDBusMessage& msg) {
  // Signals and replies reaching the object are ignored.
  if (msg.type() != QDBusMessage::MethodCallMessage) return;
  Enqueue({msg, {}});
}

void TAutomationServer::Enqueue(TWaiting waiting) {
  waiting_.push_back(std::move(waiting));
  // Answered from the event loop, never inside the bus layer's delivery of the message.
  QMetaObject::invokeMethod(this, &TAutomationServer::ServeWaiting, Qt::QueuedConnection);
}

void TAutomationServer::ServeWaiting() {
  // A member that runs a nested event loop (a dialog) lets queued invocations reach here; they
  // return, so the waiting calls stay behind the one that runs and are served when the outer loop
  // resumes.
  if (answering_) return;
  while (!waiting_.empty()) {
    // Only a QApplication has widgets; without one the modal check is skipped.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        QApplication::activeModalWidget()) {
      retry_.start();
      return;
    }
    // Taken out before it runs, so calls queued meanwhile stay behind it.
    TWaiting next = std::move(waiting_.front());
    waiting_.pop_front();
    // Clears answering_ on every exit, an exception included.
    struct TAnswering {
      bool& flag;
      explicit TAnswering(bool& f) : flag(f) { flag = true; }
      ~TAnswering() { flag = false; }
    } answering(answering_);
    // An entry with no Vanished name is a method call.
    if (next.Vanished.isEmpty())
      Answer(next.Call);
    else
      DropClient(next.Vanished);
  }
}

void TAutomationServer::Answer(const QDBusMessage& msg) {
  // Read before Dispatch, for the empty-client check below.
  const QString sender = msg.service();
  QDBusMessage reply;
  try {
    QVariantList out;
    Dispatch(msg, out);
    reply = msg.createReply(out);
  } catch (const EBusError& e) {
    reply = msg.createErrorReply(e.Name, ToQText(e.what()));
  } catch (const EObjectGone& e) {
    reply = msg.createErrorReply(kErrorItemGone, ToQText(e.what()));
  } catch (const std::exception& e) {
    reply = msg.createErrorReply(kErrorAutomation, ToQText(e.what()));
  } catch (...) {
    reply = msg.createErrorReply(kErrorAutomation, "Unknown error");
  }
  // A sender left holding nothing loses its entry and watch, e.g. after a call on which ClientOf
  // made an entry but nothing was handed.
  DropClientIfEmpty(sender);
  // A call sent without wanting a reply still runs, but nothing is sent back.
  if (msg.isReplyRequired()) bus_.send(reply);
}

void TAutomationServer::Dispatch(const QDBusMessage& msg, QVariantList& out) {
  const QString path = msg.path();
  const QString iface = msg.interface();
  const QString member = msg.member();
  // The root accepts CreateApp with or without an interface name, and no arguments.
  if (path == "/") {
    if ((iface.isEmpty() || iface == kRootInterface) && member == "CreateApp") {
      CheckedArguments(msg, "");
      CreateApp(msg, out);
      return;
    }
    throw EBusError(kUnknownMethod, "The root object knows only MOX.Server.CreateApp");
  }
  TAutoObject* obj = AutoObjectAt(path);
  if (!obj) throw EBusError(kUnknownObject, "No such object path '" + path.toStdString() + "'");
  // Owner is the unique name of the client that created the application object, so another
  // client's calls on it are refused.
  if (obj->Owner() != FromQString(msg.service()))
    throw EBusError(kAccessDenied, "This object belongs to another client");
  TAutoClient& client = ClientOf(msg.service());

  // The checks run in order: Properties, then MOX.Object, then the kind's own table.
  if (iface == kProperties) {
    CallProperties(*obj, client, msg, out);
    return;
  }
  if (iface == kObjectInterface) {
    CheckedArguments(msg, "");
    // AddRef takes a reference and records it for the client; Release drops one only if the client
    // is recorded to hold it, so a client never drops references it was not given.
    if (member == "AddRef") {
      obj->AddRef();
      client.Hand(obj);
    } else if (member == "Release") {
      if (!client.Take(obj))
        throw EBusError(kErrorNoReference, "The client holds no reference on this object");
      obj->DropRef();
    } else {
      throw EBusError(kUnknownMethod, "MOX.Object has no member " + member.toStdString());
    }
    return;
  }
  const TBusInterface& table = InterfaceOf(obj->Kind());
  // An empty interface name falls through to the kind's table.
  if (!iface.isEmpty() && iface.toStdString() != table.Name)
    throw EBusError(kUnknownInterface, "This object has no interface " + iface.toStdString());
  const TBusMember* m = table.Find(member);
  if (!m || m->Kind != TBusMemberKind::Method)
    throw EBusError(kUnknownMethod, table.Name + " has no method " + member.toStdString());
  // m->In is the method's input signature, one letter per argument.
  const QVariantList args = CheckedArguments(msg, m->In);
  TBusCall call(args, client);
  m->Call(*obj, call);
  out = call.Out;
}

void TAutomationServer::CreateApp(const QDBusMessage& msg, QVariantList& out) {
  const QString sender = msg.service();
  // Checked before ClientOf, which adds the entry.
  const bool known = clients_.count(sender) != 0;
  TAutoClient& client = ClientOf(sender);
  auto* app = new TMOXApp();
  app->SetOwner(FromQString(sender));
  client.Hand(app);
  out.append(QVariant::fromValue(QDBusObjectPath(AutoObjectPath(*app))));
  if (!known) {
    // A client that left before it was watched is not heard of again: what it holds goes now.
    const QDBusReply<bool> there = bus_.interface()->isServiceRegistered(sender);
    if (there.isValid() && !there.value()) DropClient(sender);
  }
}

void TAutomationServer::CallProperties(TAutoObject& obj, TAutoClient& client,
                                       const QDBusMessage& msg, QVariantList& out) {
  const QString member = msg.member();
  const TBusInterface& table = InterfaceOf(obj.Kind());
  // An empty interface name is accepted, as for method calls.
  const auto checkInterface = [&](const QString& iface) {
    if (!iface.isEmpty() && iface.toStdString() != table.Name)
      throw EBusError(kUnknownInterface, "This object has no interface " + iface.toStdString());
  };
  const auto property = [&](const QString& name) {
    const TBusMember* m = table.Find(name);
    // Any member that is not a method is a property, read-only or read-write.
    if (!m || m->Kind == TBusMemberKind::Method)
      throw EBusError(kUnknownProperty, table.Name + " has no property " + name.toStdString());
    return m;
  };
  // A property is read by calling its member with no arguments; its first answer is the value, an
  // invalid QVariant if there is none.
  const auto read = [&](const TBusMember& m) {
    const QVariantList none;
    TBusCall call(none, client);
    m.Call(obj, call);
    return call.Out.value(0);
  };
  if (member == "Get") {
    const QVariantList args = CheckedArguments(msg, "ss");
    checkInterface(args[0].toString());
    out.append(QVariant::fromValue(QDBusVariant(read(*property(args[1].toString())))));
  } else if (member == "Set") {
    // Checked by hand: the third argument is a variant, which FitBusArgument would refuse.
    QVariantList args = msg.arguments();
    if (args.size() != 3 || msg.signature() != "ssv")
      throw EBusError(kInvalidArgs, "Wrong arguments: (ssv) expected");
    checkInterface(args[0].toString());
    const TBusMember* m = property(args[1].toString());
    if (m->Kind != TBusMemberKind::ReadWrite)
      throw EBusError(kReadOnly, table.Name + "." + m->Name + " is read-only");
    QVariant value = qvariant_cast<QDBusVariant>(args[2]).variant();
    // m->In[0] is the property's type letter: for 'i', a 64-bit 10 becomes the int 10, and a text
    // is refused.
    if (!FitBusArgument(value, m->In[0]))
      throw EBusError(kInvalidArgs, table.Name + "." + m->Name + " takes the type " + m->In);
    const QVariantList in{value};
    TBusCall call(in, client);
    m->Write(obj, call);
  } else if (member == "GetAll") {
    const QVariantList args = CheckedArguments(msg, "s");
    checkInterface(args[0].toString());
    QVariantMap all;
    // A property whose read throws fails the whole GetAll.
    for (const TBusMember& m : table.Members)
      if (m.Kind != TBusMemberKind::Method) all.insert(QString::fromStdString(m.Name), read(m));
    out.append(all);
  } else {
    throw EBusError(kUnknownMethod,
                    "org.freedesktop.DBus.Properties has no member " + member.toStdString());
  }
}

TAutoClient& TAutomationServer::ClientOf(const QString& name) {
  // operator[] inserts an empty pointer for a new name, so the watch is added once per client.
  std::unique_ptr<TAutoClient>& client = clients_[name];
  if (!client) {
    client = std::make_unique<TAutoClient>();
    watcher_.addWatchedService(name);
  }
  return *client;
}

void TAutomationServer::DropClientIfEmpty(const QString& name) {
  const auto it = clients_.find(name);
  // Unknown names and clients that still hold references are left alone.
  if (it == clients_.end() || !it->second->Empty()) return;
  clients_.erase(it);
  watcher_.removeWatchedService(name);
}

void TAutomationServer::ClientVanished(const QString& name) {
  // What the client held goes in turn with the calls, so never under a call that runs.
  Enqueue({{}, name});
}

void TAutomationServer::DropClient(const QString& name) {
  const auto it = clients_.find(name);
  // The watch goes even when no client entry exists.
  watcher_.removeWatchedService(name);
  if (it == clients_.end()) return;
  // Taken out of the list first: giving its references back may run code that looks there.
  std::unique_ptr<TAutoClient> client = std::move(it->second);
  clients_.erase(it);
  client->ReleaseAll();
}

} // namespace mox
