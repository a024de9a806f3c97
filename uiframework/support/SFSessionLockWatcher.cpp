/*
 * Follows screen lock and unlock through the login manager on the system bus. The constructor
 * asks, without blocking, for the session that owns this process id. OnSessionNamed then
 * subscribes to that session object's Lock and Unlock signals, and those slots pass true or false
 * to the report function. Each failure step logs through LogOnce and leaves the watcher silent
 * with an empty session path.
 */
#include "support/SFSessionLockWatcher.h"

#include <unistd.h>

#include <atomic>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "support/SFQTLog.h"

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Every window has a watcher; why none of them reports is said once for the process.
void LogOnce(const QString& why) {
    // exchange returns the previous value, so only the first caller in the whole process sees
    // false and writes the warning, even when several threads race.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) qCWarning(lcSFUi).noquote() << "screen lock is not reported:" << why;
}

}  // namespace

SFSessionLockWatcher::SFSessionLockWatcher(std::function<void(bool locked)> report, QObject* parent)
    : QObject(parent), m_report(std::move(report)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a bus no request is sent, so no reply ever arrives and SessionPath stays empty.
    if (!bus.isConnected()) {
        LogOnce(QStringLiteral("no system bus (%1)").arg(bus.lastError().message()));
        return;
    }
    // Asked without waiting: the window is up before the login manager answers.
    QDBusMessage ask = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                                      QStringLiteral("GetSessionByPID"));
    // GetSessionByPID takes the process id as an unsigned 32-bit argument.
    ask << static_cast<uint>(getpid());
    // The pending-call watcher is parented to this object, so it is freed with it even if no
    // answer comes.
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &SFSessionLockWatcher::OnSessionNamed);
}

void SFSessionLockWatcher::OnSessionNamed(QDBusPendingCallWatcher* call) {
    // The watcher is still inside its own finished signal here, so it is only scheduled for
    // deletion, not deleted.
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        LogOnce(QStringLiteral("no login session (%1)").arg(reply.error().message()));
        return;
    }
    const QString path = reply.value().path();
    QDBusConnection bus = QDBusConnection::systemBus();
    // Only the login manager's own signals count: the bus checks the sender for us.
    if (!bus.connect(kLogin, path, kSessionInterface, QStringLiteral("Lock"), this, SLOT(OnLock())) ||
        !bus.connect(kLogin, path, kSessionInterface, QStringLiteral("Unlock"), this, SLOT(OnUnlock()))) {
        LogOnce(QStringLiteral("cannot follow %1 (%2)").arg(path, bus.lastError().message()));
        return;
    }
    // The path is recorded only after both signal subscriptions succeeded.
    m_session = path;
}

void SFSessionLockWatcher::OnLock() { m_report(true); }

void SFSessionLockWatcher::OnUnlock() { m_report(false); }
