#pragma once

#include "ReadyProcess.h"

#include <QDBusConnection>
#include <QStandardPaths>
#include <QString>

// A session bus of the test's own: a dbus-daemon that lives as long as the
// value, so tests never meet the desktop's bus or each other's names.
class PrivateBus {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }
    static bool isInstalled() { return !program().isEmpty(); }

    // Starts the daemon; fails, saying why, when it did not start or say its
    // address.
    ::testing::AssertionResult start()
    {
        ::testing::AssertionResult started = daemon.start(
            program(), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (started)
            address_ = QString::fromUtf8(daemon.line());
        return started;
    }

    // What DBUS_SESSION_BUS_ADDRESS holds for a program on this bus.
    const QString& address() const { return address_; }

    // A new connection to the bus, known in this process as `name`.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

private:
    ReadyProcess daemon;
    QString address_;
};
