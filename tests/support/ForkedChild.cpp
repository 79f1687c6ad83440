/*
 * Runs a function in a forked child and brings its text back through a pipe, while the exit status
 * tells a refused preparation from a finished body. The parent reads the pipe to its end and only
 * then reaps the child.
 */
#include "ForkedChild.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit status of a child that could not be prepared.
constexpr int notPrepared = 77;

std::string readAll(int descriptor)
{
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return text;
}

} // namespace

std::optional<std::string> inForkedChild(const std::function<std::optional<std::string>()>& prepare,
                                         const std::function<std::string()>& body)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("no fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(report[0]);
        const std::optional<std::string> refused = prepare();
        const std::string result = refused ? *refused : body();
        [[maybe_unused]] const ssize_t written = ::write(report[1], result.data(), result.size());
        ::_exit(refused ? notPrepared : 0);
    }
    ::close(report[1]);
    // The read ends only when no write end is left open, hence the close above. Waiting first
    // could hang: a report larger than the pipe's buffer would block the child.
    const std::string result = readAll(report[0]);
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == notPrepared)
        return std::nullopt;
    // A child killed by a signal lands here, with whatever it had written.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + result;
    return result;
}
