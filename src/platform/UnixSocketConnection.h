#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QObject>
#include <memory>

class QSocketNotifier;

// One accepted connection of a UnixSocketServer, read as lines on the main
// thread's event loop. Small answers are written at once; the connection
// deletes itself once the other side has closed it or it is aborted.
class UnixSocketConnection : public QObject {
    Q_OBJECT

public:
    // Takes `descriptor`, a connected, non-blocking stream socket.
    explicit UnixSocketConnection(int descriptor, QObject* parent = nullptr);
    ~UnixSocketConnection() override;

    // Whether a whole line (ending in '\n') has arrived.
    bool canReadLine() const;
    // The next whole line with its '\n', or, when no line end comes within
    // `maximumLength` bytes, that many bytes without one.
    QByteArray readLine(qsizetype maximumLength);
    // Bytes received and not yet read.
    qsizetype bytesAvailable() const { return received.size(); }

    // Sends `data`; false when the socket did not take all of it.
    bool write(const QByteArray& data);

    // Ends the connection now and deletes it later.
    void abort();

signals:
    // More bytes arrived.
    void readyRead();

private:
    void readAvailable();

    FileDescriptor socket;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
};
