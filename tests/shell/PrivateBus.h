#pragma once

#include "EventLoop.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A session bus of the test's own: a dbus-daemon that lives as long as the
// value, so tests never meet the desktop's bus or each other's names.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }
    static bool isInstalled() { return !program().isEmpty(); }

    // Starts the daemon; false when it did not start or say its address.
    bool start()
    {
        daemon.start(program(), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted() || !EventLoop::spinUntil([&] { return daemon.canReadLine(); }))
            return false;
        busAddress = QString::fromUtf8(daemon.readLine()).trimmed();
        return !busAddress.isEmpty();
    }

    // What DBUS_SESSION_BUS_ADDRESS holds for a program on this bus.
    const QString& address() const { return busAddress; }

    // A new connection to the bus, known in this process as `name`.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(busAddress, name); }

private:
    QProcess daemon;
    QString busAddress;
};
