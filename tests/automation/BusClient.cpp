/*
 * Gives a test its own session-bus connection for calling the automation service, with blocking
 * calls checked by gtest. Call sends a method call to service_ at a path, on the interface named
 * by the path's first segment unless one is given. Ok and Fails record a test failure when the
 * reply is not of the expected type; Object, Get, Set and CreateApp are built on Ok. RunClient
 * runs the calls on a worker thread while the calling thread's event loop serves them. ServeUntil
 * serves events by polling until a condition holds.
 */
#include "BusClient.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace mox::test {

QString InterfaceOfPath(const QString& path) {
  const QStringList parts = path.split('/');
  // "/Sector/4" splits into "", "Sector" and "4", so parts[1] is the first segment; a path without
  // '/' yields one part and an empty interface.
  return parts.size() >= 2 ? "MOX." + parts[1] : QString();
}

TBusClient::TBusClient(const QString& name)
    : name_(name), bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {
  EXPECT_TRUE(bus_.isConnected()) << "no session bus";
}

TBusClient::~TBusClient() {
  // Replaces this object's handle on the named connection before that connection is disconnected.
  bus_ = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(name_);
}

QDBusMessage TBusClient::Call(const QString& path, const QString& member, const QVariantList& args,
                              const QString& iface) {
  QDBusMessage msg = QDBusMessage::createMethodCall(
      service_, path, iface.isEmpty() ? InterfaceOfPath(path) : iface, member);
  msg.setArguments(args);
  // Blocks this thread for up to 20000 ms, so it must not run on the thread whose event loop has
  // to serve the call.
  return bus_.call(msg, QDBus::Block, 20000);
}

QVariantList TBusClient::Ok(const QString& path, const QString& member, const QVariantList& args,
                            const QString& iface) {
  const QDBusMessage reply = Call(path, member, args, iface);
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
      << path.toStdString() << " " << member.toStdString() << ": "
      << reply.errorName().toStdString() << " " << reply.errorMessage().toStdString();
  // After a failure the list is empty, so callers such as Object test isEmpty instead of reading
  // an argument that is not there.
  return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QVariantList();
}

QString TBusClient::Fails(const QString& path, const QString& member, const QVariantList& args,
                          QString* text, const QString& iface) {
  const QDBusMessage reply = Call(path, member, args, iface);
  EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage)
      << path.toStdString() << " " << member.toStdString() << " succeeded";
  if (text) *text = reply.errorMessage();
  return reply.errorName();
}

QString TBusClient::Object(const QString& path, const QString& member, const QVariantList& args) {
  const QVariantList out = Ok(path, member, args);
  return out.isEmpty() ? QString() : qvariant_cast<QDBusObjectPath>(out[0]).path();
}

QVariant TBusClient::Get(const QString& path, const QString& property) {
  const QVariantList out =
      Ok(path, "Get", {InterfaceOfPath(path), property}, "org.freedesktop.DBus.Properties");
  if (out.isEmpty()) return {};
  // The Properties Get reply wraps the value in a QDBusVariant; an object path is turned into its
  // path string, so tests compare plain strings.
  QVariant v = qvariant_cast<QDBusVariant>(out[0]).variant();
  if (v.canConvert<QDBusObjectPath>() && v.metaType() == QMetaType::fromType<QDBusObjectPath>())
    return qvariant_cast<QDBusObjectPath>(v).path();
  return v;
}

void TBusClient::Set(const QString& path, const QString& property, const QVariant& value) {
  Ok(path, "Set", {InterfaceOfPath(path), property, QVariant::fromValue(QDBusVariant(value))},
     "org.freedesktop.DBus.Properties");
}

QString TBusClient::CreateApp() {
  // The interface is given because InterfaceOfPath("/") would yield "MOX." with nothing after it.
  const QVariantList out = Ok("/", "CreateApp", {}, "MOX.Server");
  return out.isEmpty() ? QString() : qvariant_cast<QDBusObjectPath>(out[0]).path();
}

void RunClient(TBusClient& client, const std::function<void(TBusClient&)>& calls) {
  QEventLoop loop;
  std::thread thread([&] {
    calls(client);
    // The quit is queued to the loop, so calls that finish before exec starts still stop it once
    // exec runs; join then waits for the worker, which holds client and calls by reference.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  thread.join();
}

void RunClient(const std::function<void(TBusClient&)>& calls, const QString& name) {
  TBusClient client(name);
  RunClient(client, calls);
}

bool ServeUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    // Each round serves events for up to 20 ms and then sleeps 2 ms; done is tested before the
    // timeout, so a condition that already holds returns true even with timeoutMs 0.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

} // namespace mox::test
