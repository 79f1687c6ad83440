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

    // Starts the daemon; false when it did not start or say its address.
    bool start()
    {
        address_ = QString::fromUtf8(daemon.start(
            program(), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")}));
        return !address_.isEmpty();
    }

    // What DBUS_SESSION_BUS_ADDRESS holds for a program on this bus.
    const QString& address() const { return address_; }

    // A new connection to the bus, known in this process as `name`.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

private:
    ReadyProcess daemon;
    QString address_;
};
