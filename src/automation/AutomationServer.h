#pragma once
// The automation service "MOX.App" on the session bus. A client creates its application object
// by the root object's CreateApp and reaches every other automation object by the object paths
// the members answer. Every reference handed to a client is recorded, so a client gives back
// only what it holds (by the objects' Release members, or MOX.Object.Release for the reference
// its variant would hold), and whatever it holds when it leaves the bus is given back then. An
// object answers only the client that created its application object. The calls run on the GUI
// thread; no exception leaves them.
//
// Calls are answered one at a time from the event loop, in the order they arrive, and never
// while a modal dialog runs: a member that opens a dialog (a picker, a message box, a menu
// command's dialog) answers when the dialog is closed, and calls arriving meanwhile, from any
// client, wait for it, as do calls arriving while the user has a dialog of the editor open. So
// no call ever changes the level under a dialog or a command that is still running.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace mox {

class TAutoClient;
class TAutoObject;
class TAutomationBusObject;
class TAutomationWindows;

class TAutomationServer : public QObject {
  Q_OBJECT
public:
  explicit TAutomationServer(const QDBusConnection& bus, QObject* parent = nullptr);
  // A session bus connection of the service's own, so that its objects never meet those other
  // parts of the program register on the shared one; and its end.
  static QDBusConnection ServiceConnection();
  static void CloseServiceConnection();
  // Stop.
  ~TAutomationServer() override;

  // Registers the root object and asks for the name "MOX.App". The service answers on the
  // connection's own unique name at once, and that name is what the plug-ins the editor starts
  // are told (PluginBusName). When another program owns "MOX.App", the service waits in the
  // bus's queue for it, says so in Messages, and takes it when that program leaves the bus (an
  // Info line then). False, with the reason and nothing registered, when there is no bus or the
  // bus refuses the request.
  bool Start(std::string& error);
  // Gives back everything every client holds and leaves the bus (and its queue for the name).
  void Stop();
  bool Started() const { return started_; }
  // Whether the service owns "MOX.App" now (false while it waits for another program to leave).
  bool OwnsName() const { return ownsName_; }
  // How many clients hold references now.
  int ClientCount() const { return static_cast<int>(clients_.size()); }

  // Takes a method call for its answer, which the event loop sends on the bus.
  void HandleMessage(const QDBusMessage& msg);
  // The introspection data of a path: the root's interface, or an object's interface and the
  // reference interface.
  QString Introspection(const QString& path) const;

private slots:
  void ClientVanished(const QString& name);
  // The bus gave the connection a name it asked for.
  void NameAcquired(const QString& name);

private:
  // A method call, or the notice that a client left the bus.
  struct TWaiting {
    QDBusMessage Call;
    QString Vanished;
  };
  void Enqueue(TWaiting waiting);
  // Answers what waits, unless an answer or a modal dialog is running.
  void ServeWaiting();
  void Answer(const QDBusMessage& msg);
  void DropClient(const QString& name);
  void Dispatch(const QDBusMessage& msg, QVariantList& out);
  void CreateApp(const QDBusMessage& msg, QVariantList& out);
  void CallProperties(TAutoObject& obj, TAutoClient& client, const QDBusMessage& msg,
                      QVariantList& out);
  TAutoClient& ClientOf(const QString& name);
  void DropClientIfEmpty(const QString& name);

  QDBusConnection bus_;
  std::unique_ptr<TAutomationBusObject> object_;
  QDBusServiceWatcher watcher_;
  std::map<QString, std::unique_ptr<TAutoClient>> clients_;
  std::unique_ptr<TAutomationWindows> windows_;
  std::deque<TWaiting> waiting_;
  bool answering_ = false;
  QTimer retry_; // while a modal dialog holds the calls back
  bool started_ = false;
  bool ownsName_ = false;
};

} // namespace mox
