#include "shell/LaunchFeedback.h"

#include "platform/desktop/QtPlatform.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/private/qtx11extras_p.h>

LaunchFeedback::Steps LaunchFeedback::steps(const LaunchActivation& activation, QStringView platformName)
{
    Steps todo;
    if (platformName == u"xcb")
        todo.startupId = activation.startupId();
    else if (QtPlatform::isWayland(platformName))
        todo.activationToken = activation.activationToken();
    return todo;
}

LaunchFeedback::Platform LaunchFeedback::current()
{
    Platform running;
    running.name = QGuiApplication::platformName();
    running.setNextStartupId = [](const QByteArray& id) { QX11Info::setNextStartupId(id); };
    running.requestActivation = [](QWidget& window) { window.activateWindow(); };
    return running;
}

LaunchFeedback::LaunchFeedback(Platform platform) : platformCalls(std::move(platform)) {}

void LaunchFeedback::show(QWidget& window, const LaunchActivation& activation) const
{
    const Steps todo = steps(activation, platformCalls.name);
    if (todo.startupId) {
        // The X11 plugin puts the id on the program's leader window, where the
        // window manager reads it as the window maps; the leader comes with
        // the program's first native window, so this one is made first.
        window.winId();
        platformCalls.setNextStartupId(*todo.startupId);
    }
    window.show();
    if (todo.activationToken) {
        qputenv(LaunchActivation::activationTokenVariable, *todo.activationToken);
        platformCalls.requestActivation(window);
        // Used once: a program started from here later must not present it.
        qunsetenv(LaunchActivation::activationTokenVariable);
    }
}
