#pragma once

#include <QByteArray>
#include <optional>

// One request to a UnixSocketServer of another process, and its one-line
// answer, waited for at most a given time. Only a socket of this user's in a
// private folder is asked.
namespace UnixSocketRequest {

// Connects to the socket at `path`, sends `request` and reads up to the
// first '\n' (included); absent when nothing answers there, the socket is
// not this user's, or no whole line of at most `maximumLength` bytes comes
// within `timeoutMilliseconds` of the start.
std::optional<QByteArray> send(const QByteArray& path, const QByteArray& request, int timeoutMilliseconds,
                               qsizetype maximumLength = 512);

} // namespace UnixSocketRequest
