/*
 * Starts a program on a given X display and times how long it takes to draw its first sizeable
 * window. The constructor subscribes to the display's window creations, then spawns the program
 * with a rebuilt environment; waitForFirstFrame attaches a damage watch to each new top-level
 * window and returns at the first large one drawn into. The methods share pid_, which is above 0
 * only while there is a child to collect and goes back to −1 once it is reaped.
 */
#include "LaunchedProgram.h"

#include <QDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>

extern char** environ;

namespace {

constexpr int smallestWindowSide = 200;
constexpr int endTimeoutMilliseconds = 10'000;

double nowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This process's environment without what names a session, display, home or
// platform, then the program's own values of those.
std::vector<QByteArray> programEnvironment(const LaunchedProgram::Options& options)
{
    // Matched as prefixes, so "XDG_" drops that whole family of variables.
    static const char* const replaced[] = {
        "DISPLAY",         "WAYLAND_DISPLAY",    "HOME",      "XDG_", "DBUS_SESSION_BUS_ADDRESS",
        "QT_QPA_PLATFORM", "DESKTOP_STARTUP_ID", "XAUTHORITY"};
    std::vector<QByteArray> entries;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        bool keep = true;
        for (const char* prefix : replaced)
            keep = keep && !variable.startsWith(prefix);
        if (keep)
            entries.push_back(variable);
    }
    entries.push_back("DISPLAY=" + options.display);
    entries.push_back("QT_QPA_PLATFORM=xcb");
    entries.push_back("HOME=" + options.home);
    entries.push_back("XDG_RUNTIME_DIR=" + options.runtimeFolder);
    for (const char* folder : {"CONFIG", "DATA", "CACHE", "STATE"}) {
        // With no profile and the home /h, CONFIG gives XDG_CONFIG_HOME=/h/.xdg-config.
        const QByteArray base = options.profile.isEmpty() ? options.home : options.profile;
        const QByteArray path = base + "/.xdg-" + QByteArray(folder).toLower();
        QDir().mkpath(QString::fromLocal8Bit(path));
        entries.push_back("XDG_" + QByteArray(folder) + "_HOME=" + path);
    }
    return entries;
}

}

LaunchedProgram::LaunchedProgram(const Options& options)
{
    // Watching must be in place before the spawn, or the program's first windows could be created
    // unseen.
    if (!watchDisplay(options.display))
        return;
    std::vector<QByteArray> environment = programEnvironment(options);
    // These are bare pointers into `environment`, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> envp;
    for (QByteArray& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray program = options.program;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    startedAt = nowMilliseconds();
    // After a failed spawn the value of pid_ is unspecified, so it is set back for isRunning() and
    // end().
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

LaunchedProgram::~LaunchedProgram()
{
    end();
    if (connection)
        xcb_disconnect(connection);
}

bool LaunchedProgram::watchDisplay(const QByteArray& display)
{
    connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns an object even when it fails, so the error state is what tells.
    if (xcb_connection_has_error(connection))
        return false;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        return false;
    // The server assigns extension event numbers at run time, so this one is worked out per
    // connection.
    damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The extension answers only a client that told it its version.
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The check waits for the server's answer, so the subscription is in force, or known to be
    // refused, on return.
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, selected),
                                                                     &std::free);
    return !error;
}

double LaunchedProgram::waitForFirstFrame(int timeoutMilliseconds)
{
    if (!isRunning())
        return -1;
    const double deadline = nowMilliseconds() + timeoutMilliseconds;
    const int fd = xcb_get_file_descriptor(connection);
    while (nowMilliseconds() < deadline) {
        // Empties xcb's own queue before polling: events already read from the socket would not
        // wake poll().
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
            const double at = nowMilliseconds();
            // The top bit only marks events sent by another client. Errors arrive here with type 0
            // and match neither branch.
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Every new top-level window is watched: which one becomes
                // the main window shows only once it is drawn into.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                // NON_EMPTY reports when a window's damage goes from none to some. The request
                // sits in a buffer until the flush.
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            } else if (type == damageEvent) {
                const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                // `geometry` is the whole window, not the damaged part: 200×200 counts, 199×800
                // does not.
                if (damaged->geometry.width >= smallestWindowSide && damaged->geometry.height >= smallestWindowSide)
                    return at - startedAt;
            }
        }
        if (xcb_connection_has_error(connection))
            return -1;
        int status = 0;
        // This call reaps the child, so pid_ must be cleared; the number may be reused and end()
        // would signal a stranger.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return -1;
        }
        // Wakes as soon as events come, and after 20 ms at the latest so that an exit or the
        // deadline is noticed.
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 20);
    }
    return -1;
}

void LaunchedProgram::end()
{
    // kill() with 0 or −1 would signal a whole group or every process it may reach. This also
    // makes a second call harmless.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    const double deadline = nowMilliseconds() + endTimeoutMilliseconds;
    int status = 0;
    // 0 means still running; both a reaped child and an error end the loop.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (nowMilliseconds() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}
