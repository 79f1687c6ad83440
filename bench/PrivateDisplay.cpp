/*
 * Starts an Xvfb server that picks its own display number and learns that number through a pipe.
 * The constructor blocks until the number arrives, the server closes its end or a wait times out;
 * the destructor ends the server and reaps it.
 */
#include "PrivateDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int startTimeoutMilliseconds = 10'000;

// What the server writes to `fd` (its display number and a newline), or
// empty when it wrote nothing in time.
QByteArray readDisplayNumber(int fd)
{
    QByteArray number;
    for (;;) {
        // The timeout starts anew for each byte. The bytes "99" and a newline give "99", which the
        // constructor turns into ":99".
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, startTimeoutMilliseconds) <= 0)
            return {};
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        number.append(c);
    }
}

}

PrivateDisplay::PrivateDisplay()
{
    int pipeFds[2];
    // Both ends are close-on-exec; dup() does not copy that flag, so just the duplicate survives
    // into the server, under the same number.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    // The server's end is inherited: the only descriptor it keeps open.
    const int serverEnd = ::dup(pipeFds[1]);
    ::close(pipeFds[1]);
    const std::string displayFd = std::to_string(serverEnd);
    const char* argv[] = {"Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                          "tcp",  "-ac",        "-noreset",        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int started = ::posix_spawnp(&server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(serverEnd);
    if (started != 0) {
        server = -1;
        ::close(pipeFds[0]);
        return;
    }
    // The parent's copies of the write end are closed by now, so a server that exits early gives
    // end of file here instead of a full timeout.
    const QByteArray number = readDisplayNumber(pipeFds[0]);
    ::close(pipeFds[0]);
    if (!number.isEmpty())
        name_ = ':' + number;
}

PrivateDisplay::~PrivateDisplay()
{
    if (server <= 0)
        return;
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
}
