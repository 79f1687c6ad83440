/*
 * Turns the bytes of a non-blocking socket into lines. The notifier's activation runs
 * readAvailable(), which drains the socket into `received` and then emits readyRead();
 * canReadLine() and readLine() work on that buffer alone. write() sends straight from the caller's
 * bytes and keeps no queue for a remainder.
 */
#include "platform/UnixSocketConnection.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/socket.h>

UnixSocketConnection::UnixSocketConnection(int descriptor, QObject* parent)
    : QObject(parent), socket(descriptor),
      notifier(std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read))
{
    connect(notifier.get(), &QSocketNotifier::activated, this, &UnixSocketConnection::readAvailable);
}

UnixSocketConnection::~UnixSocketConnection() = default;

bool UnixSocketConnection::canReadLine() const
{
    return received.contains('\n');
}

QByteArray UnixSocketConnection::readLine(qsizetype maximumLength)
{
    const qsizetype end = received.indexOf('\n');
    // The '\n' at index `end` counts towards the limit: with a maximum of 4, "abc\n" (end 3) comes
    // out whole, while "abcd\n" (end 4) gives "abcd" and leaves "\n" for the next call.
    const qsizetype length = end < 0 || end >= maximumLength ? std::min(maximumLength, received.size()) : end + 1;
    const QByteArray line = received.first(length);
    received.remove(0, length);
    return line;
}

bool UnixSocketConnection::write(const QByteArray& data)
{
    if (!socket.isValid())
        return false;
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t sent =
            ::send(socket.get(), data.constData() + written, size_t(data.size() - written), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        // A full send buffer (EAGAIN) ends here too, so part of `data` may already be sent.
        if (sent <= 0)
            return false;
        written += sent;
    }
    return true;
}

void UnixSocketConnection::abort()
{
    // The notifier stops before its descriptor is closed; deletion waits for the event loop
    // because readAvailable() may still be running.
    notifier->setEnabled(false);
    socket.close();
    deleteLater();
}

void UnixSocketConnection::readAvailable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (count > 0) {
            received.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The other side closed the connection, or it failed: what arrived
        // is still read, then the connection goes.
        if (!received.isEmpty())
            emit readyRead();
        abort();
        return;
    }
    emit readyRead();
}
