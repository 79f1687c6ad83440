#pragma once

#include <QByteArray>
#include <QList>

struct xcb_connection_t;

// Listens on an X display for startup notification messages: the text that
// launchers and programs send to the root window in _NET_STARTUP_INFO_BEGIN
// and _NET_STARTUP_INFO client messages, 20 bytes at a time up to a NUL.
class StartupMessages {
public:
    // Connects to `display` (as DISPLAY names it) and starts listening.
    explicit StartupMessages(const QByteArray& display);
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    bool isListening() const { return isListening_; }

    // Every complete message so far, oldest first ("remove: ID=…").
    const QList<QByteArray>& received();

private:
    xcb_connection_t* connection = nullptr;
    bool isListening_ = false;
    quint32 beginType = 0;
    quint32 continueType = 0;
    QByteArray partial;
    QList<QByteArray> messages;
};
