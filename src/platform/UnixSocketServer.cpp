/*
 * Owns a listening socket together with its file in the file system. listen() sets up both and a
 * notifier, whose activation runs acceptPending() to wrap each accepted descriptor in a connection
 * object. `listening` is the state the rest hangs on: -1 means closed, and it is set only after
 * each system call of the setup has succeeded, so close() can run at any time, repeatedly too.
 */
#include "platform/UnixSocketServer.h"

#include "platform/PrivateFolder.h"
#include "platform/UnixSocketConnection.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // A slash at index 0 means the folder is the root itself, which cutting at the slash would
    // turn into an empty path.
    return slash <= 0 ? QByteArray("/") : path.first(slash);
}

} // namespace

UnixSocketServer::UnixSocketServer(QObject* parent) : QObject(parent) {}

UnixSocketServer::~UnixSocketServer()
{
    close();
}

bool UnixSocketServer::listen(const QByteArray& path)
{
    close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (!path.startsWith('/') || size_t(path.size()) >= sizeof address.sun_path
        || !PrivateFolder::isPrivate(folderOf(path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const int candidate = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (candidate < 0)
        return false;
    // Only a socket is replaced: whatever else is there stays, and listening fails.
    struct stat facts {};
    if (::lstat(path.constData(), &facts) == 0 && S_ISSOCK(facts.st_mode))
        ::unlink(path.constData());
    const bool bound = ::bind(candidate, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The mode is narrowed between bind and listen: until listen() succeeds, connecting is
    // refused, so nobody gets in under the wider mode.
    if (!bound || ::chmod(path.constData(), 0600) != 0 || ::listen(candidate, 8) != 0) {
        // Without a successful bind, whatever lies at the path is not this server's file and
        // stays.
        if (bound)
            ::unlink(path.constData());
        ::close(candidate);
        return false;
    }
    socketPath = path;
    listening = candidate;
    notifier = std::make_unique<QSocketNotifier>(listening, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &UnixSocketServer::acceptPending);
    return true;
}

void UnixSocketServer::close()
{
    if (listening < 0)
        return;
    // The notifier goes first, while the descriptor it watches is still open.
    notifier.reset();
    ::close(listening);
    listening = -1;
    ::unlink(socketPath.constData());
    socketPath.clear();
}

void UnixSocketServer::acceptPending()
{
    for (;;) {
        // Takes connections until none is pending; the listening socket is non-blocking, so the
        // last call fails instead of waiting.
        const int accepted = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        emit newConnection(new UnixSocketConnection(accepted, this));
    }
}
