#pragma once

#include <QByteArray>
#include <sys/types.h>
#include <xcb/xcb.h>

// A program started on an X display, with a home folder (and runtime folder)
// of its own and no session bus, watched for the first picture it draws:
// the display's damage reports of its top-level windows tell when the first
// frame has reached the screen. The program is ended with the object.
class LaunchedProgram {
public:
    struct Options {
        QByteArray program;
        QByteArray display;       // DISPLAY
        QByteArray home;          // HOME
        QByteArray runtimeFolder; // XDG_RUNTIME_DIR, an existing folder of mode 0700
        // Where the XDG configuration, data, cache and state folders are made
        // (below `home` when empty).
        QByteArray profile = {};
    };

    explicit LaunchedProgram(const Options& options);
    ~LaunchedProgram();
    LaunchedProgram(const LaunchedProgram&) = delete;
    LaunchedProgram& operator=(const LaunchedProgram&) = delete;

    // False when the display could not be watched or the program not started.
    bool isRunning() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Milliseconds from the start of the program (before its exec) to the
    // first picture drawn into a window of it of at least 200×200 pixels;
    // -1 when none came within `timeoutMilliseconds` or the program ended.
    double waitForFirstFrame(int timeoutMilliseconds);

    // Asks the program to end (SIGTERM) and waits for it; SIGKILL after 10 s.
    void end();

private:
    bool watchDisplay(const QByteArray& display);

    xcb_connection_t* connection = nullptr;
    int damageEvent = -1;
    pid_t pid_ = -1;
    double startedAt = 0;
};
