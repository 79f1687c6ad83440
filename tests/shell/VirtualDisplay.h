#pragma once

#include "ReadyProcess.h"

#include <QByteArray>
#include <QSize>
#include <QStandardPaths>
#include <QString>

// An X display of the test's own: an Xvfb server on the first free display
// number, which lives as long as the value.
class VirtualDisplay {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }
    static bool isInstalled() { return !program().isEmpty(); }

    // Starts the server with one screen of `size`; fails, saying why, when it
    // did not start or say its display.
    ::testing::AssertionResult start(QSize size = QSize(1280, 800))
    {
        // With -displayfd the server picks a free display and writes its
        // number once it accepts connections.
        ::testing::AssertionResult started =
            server.start(program(), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())});
        if (started)
            name_ = ':' + server.line();
        return started;
    }

    // What DISPLAY holds for a program on this display.
    const QByteArray& name() const { return name_; }

private:
    ReadyProcess server;
    QByteArray name_;
};
