// Reports the lock and unlock of the desktop session the process runs in, as the login
// manager announces them on the system bus: the manager names the process's session object,
// whose Lock and Unlock signals are then followed. Without a system bus or a session the
// watcher reports nothing and says so once in the log.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

class SFSessionLockWatcher : public QObject {
    Q_OBJECT

public:
    // `report` gets true for a lock and false for an unlock, on the GUI thread.
    SFSessionLockWatcher(std::function<void(bool locked)> report, QObject* parent);

    // The session object followed; empty until the login manager has named it.
    const QString& SessionPath() const { return m_session; }

private slots:
    void OnSessionNamed(QDBusPendingCallWatcher* call);
    void OnLock();
    void OnUnlock();

private:
    std::function<void(bool)> m_report;
    QString m_session;
};
