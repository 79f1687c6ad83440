/*
 * Sends one request over a Unix stream socket and collects the answer up to its first line end.
 * send() first checks the path, then connects, writes and reads on a non-blocking socket, and each
 * wait goes through await() against a deadline fixed at the start, so the steps share one time
 * budget. Each failure ends as an absent result, and the descriptor's owner object is local to the
 * call.
 */
#include "platform/UnixSocketRequest.h"

#include "platform/FileDescriptor.h"
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace UnixSocketRequest {

namespace {

using Clock = std::chrono::steady_clock;

bool isOwnSocketInPrivateFolder(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // Refuses a relative name without a slash as well as a socket directly under "/", whose slash
    // is at index 0.
    if (slash <= 0 || !PrivateFolder::isPrivate(path.first(slash)))
        return false;
    struct stat facts {};
    // lstat looks at the entry itself, so a symbolic link fails the socket test even when it leads
    // to a socket.
    return ::lstat(path.constData(), &facts) == 0 && S_ISSOCK(facts.st_mode) && facts.st_uid == ::geteuid();
}

// Waits for `events` on `socket` until `deadline`; false when time ran out
// or the wait failed.
bool await(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        // Recomputed on each pass, so a signal that interrupts poll() does not lengthen the wait.
        // The cast drops fractions: less than a whole millisecond left counts as time run out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched{socket, events, 0};
        const int ready = ::poll(&watched, 1, int(left));
        // An error or hang-up on the socket also makes poll() return above zero; the caller's next
        // socket call then finds out which it was.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

std::optional<QByteArray> send(const QByteArray& path, const QByteArray& request, int timeoutMilliseconds,
                               qsizetype maximumLength)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, which leaves at least one byte of the zeroed
    // address as the terminator.
    if (size_t(path.size()) >= sizeof address.sun_path || !isOwnSocketInPrivateFolder(path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return std::nullopt;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A server with a full backlog takes the connection once it accepts.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return std::nullopt;
        if (!await(socket.get(), POLLOUT, deadline))
            return std::nullopt;
        // Writability only says that a pending connect has finished; SO_ERROR tells whether it
        // succeeded.
        int failure = 0;
        socklen_t length = sizeof failure;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0)
            return std::nullopt;
    }

    qsizetype written = 0;
    while (written < request.size()) {
        const ssize_t sent =
            ::send(socket.get(), request.constData() + written, size_t(request.size() - written), MSG_NOSIGNAL);
        if (sent > 0) {
            written += sent;
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!await(socket.get(), POLLOUT, deadline))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }

    QByteArray answer;
    while (!answer.endsWith('\n')) {
        // The limit is checked before each read, so an answer whose '\n' is byte number
        // `maximumLength` still passes, while that many bytes without one give up.
        if (answer.size() >= maximumLength || !await(socket.get(), POLLIN, deadline))
            return std::nullopt;
        char byte = 0;
        const ssize_t count = ::recv(socket.get(), &byte, 1, 0);
        if (count == 1)
            answer.append(byte);
        else if (count == 0 || (errno != EAGAIN && errno != EINTR))
            return std::nullopt;
    }
    return answer;
}

} // namespace UnixSocketRequest
