#pragma once

#include "platform/ThreadWork.h"

#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Turns the signals that ask a desktop program to end (SIGTERM at logout,
// SIGINT, SIGHUP) into a quitRequested() on the main thread, so the program
// ends the way its Quit command does: windows closed, running moves recorded.
//
// A signal is also seen by a watchdog thread of its own, which at once runs
// `lastWords` (what can be finished without the main thread, such as writing
// the preferences), whatever the main thread is doing. When the main thread
// has not taken the signal up within `answerTime` and did no work meanwhile
// (it waits on something that does not come), or has not taken it up within
// `longestAnswerTime` however much it works (it is stuck in a loop), the
// watchdog runs `lastWords` again and then `end` with the signal, whose
// default ends the process as the signal's own default action would. A
// signal taken up in time leaves the quit to the main thread, however long it
// takes; each later signal starts the watch again. One instance per process;
// the thread that makes it is the main thread.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    // Generous: the last words are written at once whatever the main thread
    // does, so the watch only ends a main thread that is really stuck, never
    // one a busy machine merely schedules late.
    static constexpr std::chrono::milliseconds defaultAnswerTime{5000};
    static constexpr std::chrono::milliseconds defaultLongestAnswerTime{60000};

    struct Options {
        std::function<void()> lastWords;
        std::chrono::milliseconds answerTime = defaultAnswerTime;
        // Ends the process for the signal; empty: the signal's default action
        // (tests give another).
        std::function<void(int signal)> end;
        std::chrono::milliseconds longestAnswerTime = defaultLongestAnswerTime;
        // The main thread's processor time; empty: read from the thread that
        // makes the instance (tests give another).
        std::function<ThreadWork::Mark()> mainThreadTime;
    };

    explicit QuitSignals(Options options, QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the handlers could not be installed (the signals then keep
    // their default effect).
    bool isInstalled() const { return notifier != nullptr; }

signals:
    void quitRequested();

private:
    void watch();
    // Whether the main thread has taken up the signal `mine` by the end of
    // the watch: waits while it works, as long as the options allow.
    bool awaitAnswer(std::unique_lock<std::mutex>& lock, int mine);
    ThreadWork::Mark mainThreadTime() const;

    Options settings;
    ThreadWork mainThreadWork; // made on the main thread
    std::unique_ptr<QSocketNotifier> notifier;
    std::mutex mutex;
    std::condition_variable answered;
    // Signals the watchdog has seen, and those the main thread took up.
    int seen = 0;
    int takenUp = 0;
    std::thread watchdog;
};
