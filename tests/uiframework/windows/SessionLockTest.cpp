// The desktop session's lock and unlock reach the main window's sink from the system bus: a
// private bus daemon stands in for the system bus, and a login manager of the test's own on
// it names the session and sends Lock and Unlock as the real one does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTemporaryDir>

#include "QtTestWait.h"
#include "support/SFSessionLockWatcher.h"
#include "uiframework/QtTestApp.h"
#include "windows/CSFQTMainWindow.h"

namespace {

const QString kSession = QStringLiteral("/org/freedesktop/login1/session/_31");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

class LockSink : public ISFDialogEvent {
public:
    int OnDlgInit(int) override { return 0; }
    void OnMsgScreenLock(int locked) override { locks.push_back(locked); }
    std::vector<int> locks;
};

// Answers GetSessionByPID with the one session it knows.
class FakeLoginManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("GetSessionByPID")) return false;
        askedFor = message.arguments().value(0).toUInt();
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kSession))));
        return true;
    }
    uint askedFor = 0;
};

// A bus daemon of the test's own, the process's system bus while it runs.
class PrivateBus {
public:
    PrivateBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:path=") + m_dir.path() + QStringLiteral("/bus")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// Waits until every message sent so far on the connection has been handled by the daemon.
void RoundTrip(QDBusConnection bus) {
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

void Emit(QDBusConnection from, const QString& path, const char* member) {
    ASSERT_TRUE(from.send(QDBusMessage::createSignal(path, kSessionInterface, QString::fromLatin1(member))));
}

TEST(SessionLock, LockAndUnlockFromTheLoginManagerReachTheSink) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.toUtf8());
    auto app = MakeOffscreenApp();

    QDBusConnection login = QDBusConnection::connectToBus(bus.address, QStringLiteral("login manager"));
    ASSERT_TRUE(login.isConnected());
    ASSERT_TRUE(login.registerService(QStringLiteral("org.freedesktop.login1")));
    FakeLoginManager manager;
    ASSERT_TRUE(login.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &manager));
    QDBusConnection impostor = QDBusConnection::connectToBus(bus.address, QStringLiteral("impostor"));
    ASSERT_TRUE(impostor.isConnected());

    LockSink sink;
    {
        CSFQTMainWindow window(&sink, nullptr);
        auto* watcher = window.findChild<SFSessionLockWatcher*>();
        ASSERT_NE(watcher, nullptr);
        ASSERT_TRUE(ProcessEventsUntil([&] { return !watcher->SessionPath().isEmpty(); }));
        EXPECT_EQ(watcher->SessionPath(), kSession);
        EXPECT_EQ(manager.askedFor, static_cast<uint>(getpid()));
        RoundTrip(QDBusConnection::systemBus());  // the window's subscription is in place

        // Another session's lock, and a lock from a sender that is not the login manager.
        Emit(login, QStringLiteral("/org/freedesktop/login1/session/_32"), "Lock");
        Emit(impostor, kSession, "Lock");
        RoundTrip(impostor);
        Emit(login, kSession, "Lock");
        Emit(login, kSession, "Unlock");
        ASSERT_TRUE(ProcessEventsUntil([&] { return sink.locks.size() >= 2; }));
        EXPECT_EQ(sink.locks, (std::vector<int>{1, 0}));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("login manager"));
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

TEST(SessionLock, WithoutABusNothingIsReportedAndOneLineLogged) {
    QTemporaryDir dir;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.path() + "/no-bus").toUtf8());
    auto app = MakeOffscreenApp();
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.contains(QLatin1String("screen lock"))) logged << m;
    });
    LockSink sink;
    {
        CSFQTMainWindow first(&sink, nullptr);
        CSFQTMainWindow second(&sink, nullptr);
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(sink.locks.empty());
}

}  // namespace
