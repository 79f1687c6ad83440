#include "shell/QuitSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pair the handler writes to and the main thread reads from, and the
// pair the handler writes to and the watchdog reads from. Each byte written
// is the signal's number.
int signalSockets[2] = {-1, -1};
int watchdogSockets[2] = {-1, -1};
constexpr std::array handledSignals = {SIGTERM, SIGINT, SIGHUP};
// The byte that tells the watchdog to stop (no signal has number 0).
constexpr char stopWatching = 0;

void onSignal(int signal)
{
    const char byte = char(signal);
    // Only async-signal-safe calls here; a full socket means a quit is already pending.
    [[maybe_unused]] const ssize_t toMain = ::write(signalSockets[0], &byte, 1);
    [[maybe_unused]] const ssize_t toWatchdog = ::write(watchdogSockets[0], &byte, 1);
}

void defaultEnd(int signal)
{
    ::signal(signal, SIG_DFL);
    ::kill(::getpid(), signal);
}

void closePair(int (&pair)[2])
{
    for (int& fd : pair) {
        if (fd != -1)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

QuitSignals::QuitSignals(Options options, QObject* parent) : QObject(parent), settings(std::move(options))
{
    if (signalSockets[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, watchdogSockets) != 0
        || ::fcntl(watchdogSockets[0], F_SETFL, O_NONBLOCK) != 0) {
        closePair(signalSockets);
        closePair(watchdogSockets);
        return;
    }
    if (!settings.end)
        settings.end = defaultEnd;
    notifier = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        int count = 0;
        for (ssize_t n; (n = ::read(signalSockets[1], buffer, sizeof buffer)) > 0;)
            count += int(n);
        {
            std::lock_guard lock(mutex);
            takenUp += count;
        }
        answered.notify_all();
        emit quitRequested();
    });
    watchdog = std::thread([this] { watch(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handledSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : handledSignals)
        ::sigaction(signal, &action, nullptr);
    // The watchdog reads what came before this byte, then stops.
    while (::write(watchdogSockets[0], &stopWatching, 1) < 0 && errno == EINTR) {
    }
    watchdog.join();
    notifier.reset();
    closePair(signalSockets);
    closePair(watchdogSockets);
}

void QuitSignals::watch()
{
    for (;;) {
        char signal = stopWatching;
        const ssize_t n = ::read(watchdogSockets[1], &signal, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || signal == stopWatching)
            return;
        // The end may come before the main thread gets to it (SIGKILL after
        // a grace time, the display gone): what is saved is saved now.
        if (settings.lastWords)
            settings.lastWords();
        std::unique_lock lock(mutex);
        const int mine = ++seen;
        if (awaitAnswer(lock, mine))
            continue;
        lock.unlock();
        // The main thread did not answer: end without it, with what it
        // changed meanwhile.
        if (settings.lastWords)
            settings.lastWords();
        settings.end(signal);
        return;
    }
}

bool QuitSignals::awaitAnswer(std::unique_lock<std::mutex>& lock, int mine)
{
    const auto tookUp = [this, mine] { return takenUp >= mine; };
    const auto latest = std::chrono::steady_clock::now() + settings.longestAnswerTime;
    ThreadWork::Mark before = mainThreadTime();
    for (;;) {
        if (answered.wait_for(lock, settings.answerTime, tookUp))
            return true;
        // Working on (a long step on a busy machine) is given more time;
        // waiting on what does not come is not. A thread that only wakes now
        // and then to look uses far less than a hundredth of the time; one
        // that works, even on a crowded machine, far more. When the time
        // used cannot be read, the longest time applies.
        const ThreadWork::Mark after = mainThreadTime();
        const bool working = !before || !after || *after - *before >= settings.answerTime / 100;
        if (!working || std::chrono::steady_clock::now() >= latest)
            return false;
        before = after;
    }
}

ThreadWork::Mark QuitSignals::mainThreadTime() const
{
    return settings.mainThreadTime ? settings.mainThreadTime() : mainThreadWork.mark();
}
