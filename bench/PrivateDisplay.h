#pragma once

#include <QByteArray>
#include <sys/types.h>

// An X server of this process's own (Xvfb, 1920×1080, 24 bits), reached only
// through its local socket, with no window manager: a program started on it
// maps its windows at once. Ends with the object.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // False when Xvfb could not be started (not installed, no free display).
    bool isRunning() const { return server > 0 && !name_.isEmpty(); }
    // ":<number>", the value of DISPLAY for it.
    const QByteArray& name() const { return name_; }

private:
    pid_t server = -1;
    QByteArray name_;
};
