/*
 * Works out from the platform's name which launch values apply and shows the window with them.
 * steps() only decides; show() carries the decision out through the functions in platformCalls,
 * which current() fills with Qt calls. The startup id and the user time are set before the window
 * is shown, the focus is requested after.
 */
#include "shell/LaunchFeedback.h"

#include "platform/desktop/QtPlatform.h"
#include "platform/desktop/X11Properties.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/private/qtx11extras_p.h>

LaunchFeedback::Steps LaunchFeedback::steps(const LaunchActivation& activation, QStringView platformName, Origin origin)
{
    // Under a name that is neither xcb nor Wayland this stays empty, and show() then does nothing
    // but show the window.
    Steps todo;
    if (platformName == u"xcb") {
        todo.startupId = activation.startupId();
        todo.currentUserTime = origin == Origin::laterLaunch;
    } else if (QtPlatform::isWayland(platformName))
        todo.activationToken = activation.activationToken();
    return todo;
}

LaunchFeedback::Platform LaunchFeedback::current()
{
    Platform running;
    running.name = QGuiApplication::platformName();
    running.setStartupId = [](QWidget& window, const QByteArray& id) {
        QX11Info::setNextStartupId(id);
        // windowHandle() is null until the native window exists, which is why show() calls winId()
        // before this runs.
        X11Properties::setText(*window.windowHandle(), "_NET_STARTUP_ID", id);
    };
    running.takeCurrentUserTime = [] {
        // One reading serves both calls, so the application time and the user time cannot differ.
        const quint32 now = QX11Info::getTimestamp();
        QX11Info::setAppTime(now);
        QX11Info::setAppUserTime(now);
    };
    running.requestActivation = [](QWidget& window) { window.activateWindow(); };
    return running;
}

LaunchFeedback::LaunchFeedback(Platform platform) : platformCalls(std::move(platform)) {}

void LaunchFeedback::show(QWidget& window, const LaunchActivation& activation, Origin origin) const
{
    const Steps todo = steps(activation, platformCalls.name, origin);
    if (todo.startupId) {
        // The window manager reads the id from the window as it maps; the
        // window's native window is made first to carry it.
        window.winId();
        platformCalls.setStartupId(window, *todo.startupId);
    }
    if (todo.currentUserTime)
        platformCalls.takeCurrentUserTime();
    window.show();
    if (todo.activationToken) {
        qputenv(LaunchActivation::activationTokenVariable, *todo.activationToken);
        platformCalls.requestActivation(window);
        // Used once: a program started from here later must not present it.
        qunsetenv(LaunchActivation::activationTokenVariable);
    }
}
