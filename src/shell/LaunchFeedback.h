#pragma once

#include "shell/LaunchActivation.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class QWidget;

// Shows a window that a launch asked for, the way the desktop expects the
// launch to end: on X11 the window quotes the launch's startup id, which ends
// the launcher's busy feedback (Qt's X11 plugin announces the end when the
// next window appears); on Wayland the shown window asks for the focus with
// the launch's activation token, which Qt's Wayland plugin reads from the
// environment at that moment. The calls into the platform are values, so a
// test can watch them.
//
// Usage: LaunchFeedback().show(*window, LaunchActivation::takeFromEnvironment());
class LaunchFeedback {
public:
    // What a launch hands the platform named `platformName`, as
    // QGuiApplication::platformName() names it.
    struct Steps {
        // Given to the X11 plugin before the window shows.
        std::optional<QByteArray> startupId;
        // In the environment while the shown window asks for the focus.
        std::optional<QByteArray> activationToken;

        friend bool operator==(const Steps&, const Steps&) = default;
    };
    static Steps steps(const LaunchActivation& activation, QStringView platformName);

    struct Platform {
        QString name;
        // Makes `id` the startup id of the next window shown (X11).
        std::function<void(const QByteArray& id)> setNextStartupId;
        // Asks the platform to give a shown window the focus.
        std::function<void(QWidget& window)> requestActivation;
    };
    // The running platform, through Qt.
    static Platform current();

    explicit LaunchFeedback(Platform platform = current());

    // Shows `window` with what `activation` holds for this platform.
    void show(QWidget& window, const LaunchActivation& activation) const;

private:
    Platform platformCalls;
};
