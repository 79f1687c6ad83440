#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// What the launcher that started this program gave it for the window the
// launch opens: the startup id (DESKTOP_STARTUP_ID, X11), which the window
// quotes to end the launcher's busy feedback, and the activation token
// (XDG_ACTIVATION_TOKEN, Wayland), which lets the window take the focus.
// A second launch passes both on to the running copy, so they also arrive
// from another process: only values that pass acceptable() are kept.
class LaunchActivation {
public:
    static constexpr const char* startupIdVariable = "DESKTOP_STARTUP_ID";
    static constexpr const char* activationTokenVariable = "XDG_ACTIVATION_TOKEN";
    // Launchers make ids of a few dozen characters.
    static constexpr qsizetype maximumLength = 255;

    // Neither value.
    LaunchActivation() = default;
    // The values that are acceptable(); each other one is absent.
    LaunchActivation(QByteArrayView startupId, QByteArrayView activationToken);

    // Reads both variables and removes them from this process's environment,
    // so no program started from here inherits them. Call before the
    // QApplication exists: the X11 platform plugin takes DESKTOP_STARTUP_ID
    // for itself when it connects.
    static LaunchActivation takeFromEnvironment();

    // `value` when it is 1 to maximumLength characters, each a visible ASCII
    // character other than '"' and '\' (the characters the startup messages
    // would have to escape); else absent.
    static std::optional<QByteArray> acceptable(QByteArrayView value);

    const std::optional<QByteArray>& startupId() const { return startupId_; }
    const std::optional<QByteArray>& activationToken() const { return activationToken_; }

    friend bool operator==(const LaunchActivation&, const LaunchActivation&) = default;

private:
    std::optional<QByteArray> startupId_;
    std::optional<QByteArray> activationToken_;
};
