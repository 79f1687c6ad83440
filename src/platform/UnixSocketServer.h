#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

class QSocketNotifier;
class UnixSocketConnection;

// A listening Unix stream socket at a path in a private folder (see
// PrivateFolder), served on the main thread's event loop: each connection
// arrives as a UnixSocketConnection. The socket file is the owner's alone
// (mode 0600) and is removed when the server closes.
class UnixSocketServer : public QObject {
    Q_OBJECT

public:
    explicit UnixSocketServer(QObject* parent = nullptr);
    ~UnixSocketServer() override;

    // Listens at `path`, replacing a socket left there by a process that has
    // ended (the caller holds the lock that says no other server runs).
    // False when the folder is not private, the path is too long for a
    // socket, or the system refused.
    bool listen(const QByteArray& path);

    // Stops listening and removes the socket file. Connections already
    // accepted stay until they end.
    void close();

    bool isListening() const { return listening >= 0; }

signals:
    // A later process connected; the connection is a child of this server.
    void newConnection(UnixSocketConnection* connection);

private:
    void acceptPending();

    int listening = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray socketPath;
};
