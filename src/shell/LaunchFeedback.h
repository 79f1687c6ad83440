#pragma once

#include "shell/LaunchActivation.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class QWidget;

// Shows a window that a launch asked for, the way the desktop expects the
// launch to end: on X11 the window carries the launch's startup id
// (_NET_STARTUP_ID) and quotes it to end the launcher's busy feedback (Qt's
// X11 plugin announces the end when the next window appears), and a window
// opened for a later launch carries the X server's time now as its user time
// (the running copy's last event may be long past, and a window manager that
// prevents focus stealing leaves a window with a stale one behind others); on
// Wayland the shown window asks for the focus with
// the launch's activation token, which Qt's Wayland plugin reads from the
// environment at that moment. The calls into the platform are values, so a
// test can watch them.
//
// Usage: LaunchFeedback().show(*window, LaunchActivation::takeFromEnvironment());
class LaunchFeedback {
public:
    // Whose launch the window is for.
    enum class Origin {
        // This process's own start, or a command in one of its windows.
        thisProcess,
        // A later launch that handed over to this running copy.
        laterLaunch,
    };

    // What a launch hands the platform named `platformName`, as
    // QGuiApplication::platformName() names it.
    struct Steps {
        // Given to the X11 plugin and put on the window before it shows.
        std::optional<QByteArray> startupId;
        // In the environment while the shown window asks for the focus.
        std::optional<QByteArray> activationToken;
        // Whether the window's user time is taken from the X server now.
        bool currentUserTime = false;

        friend bool operator==(const Steps&, const Steps&) = default;
    };
    static Steps steps(const LaunchActivation& activation, QStringView platformName,
                       Origin origin = Origin::thisProcess);

    struct Platform {
        QString name;
        // Makes `id` the startup id of `window`, which has its native window
        // and is the next window shown (X11).
        std::function<void(QWidget& window, const QByteArray& id)> setStartupId;
        // Makes the X server's time now the user time of the next window shown.
        std::function<void()> takeCurrentUserTime;
        // Asks the platform to give a shown window the focus.
        std::function<void(QWidget& window)> requestActivation;
    };
    // The running platform, through Qt.
    static Platform current();

    explicit LaunchFeedback(Platform platform = current());

    // Shows `window` with what `activation` holds for this platform.
    void show(QWidget& window, const LaunchActivation& activation, Origin origin = Origin::thisProcess) const;

private:
    Platform platformCalls;
};
