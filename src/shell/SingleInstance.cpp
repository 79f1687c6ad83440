#include "shell/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int requestTimeoutMilliseconds = 5000;
const QByteArray newWindowRequest = QByteArrayLiteral("new-window\n");
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

// The object the running copy shows on the bus.
class SingleInstanceAdaptor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.solvantrek.kuvro.Application")

public:
    explicit SingleInstanceAdaptor(SingleInstance& owner) : instance(owner) {}

public slots:
    Q_SCRIPTABLE void NewWindow() { emit instance.newWindowRequested(); }

private:
    SingleInstance& instance;
};

} // namespace

SingleInstance::Options SingleInstance::sessionOptions()
{
    Options options;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        options.bus = bus;
    options.runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (options.runtimeFolder.isEmpty())
        options.runtimeFolder = QDir::tempPath();
    return options;
}

SingleInstance::SingleInstance(Options options, QObject* parent) : QObject(parent), instanceOptions(std::move(options))
{
}

SingleInstance::~SingleInstance()
{
    if (ownsName && instanceOptions.bus) {
        instanceOptions.bus->unregisterObject(objectPath);
        instanceOptions.bus->unregisterService(instanceOptions.name);
    }
    if (server)
        server->close();
}

SingleInstance::Role SingleInstance::claim()
{
    if (instanceOptions.bus && instanceOptions.bus->isConnected())
        return claimOnBus(*instanceOptions.bus);
    instanceOptions.bus.reset();
    return claimWithLockFile();
}

SingleInstance::Role SingleInstance::claimOnBus(QDBusConnection& bus)
{
    // Registering is the test: it fails when another connection owns the name.
    if (bus.registerService(instanceOptions.name)) {
        ownsName = true;
        adaptor = std::make_unique<SingleInstanceAdaptor>(*this);
        bus.registerObject(objectPath, adaptor.get(), QDBusConnection::ExportScriptableSlots);
        return Role::primary;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(instanceOptions.name, objectPath, interfaceName, QStringLiteral("NewWindow"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, requestTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage ? Role::secondary : Role::unreachable;
}

SingleInstance::Role SingleInstance::claimWithLockFile()
{
    QDir().mkpath(instanceOptions.runtimeFolder);
    lock = std::make_unique<QLockFile>(lockPath(QStringLiteral(".lock")));
    // A lock left by a copy that is no longer running counts as free.
    if (lock->tryLock(0)) {
        server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(socketPath());
        connect(server.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    while (socket->canReadLine()) {
                        if (socket->readLine() == newWindowRequest) {
                            emit newWindowRequested();
                            socket->write(acknowledgement);
                        }
                    }
                });
            }
        });
        server->listen(socketPath());
        return Role::primary;
    }
    lock.reset();
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(requestTimeoutMilliseconds))
        return Role::unreachable;
    // The running copy answers once it has taken the request.
    socket.write(newWindowRequest);
    if (!socket.waitForBytesWritten(requestTimeoutMilliseconds))
        return Role::unreachable;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(requestTimeoutMilliseconds))
            return Role::unreachable;
    }
    const bool taken = socket.readLine() == acknowledgement;
    socket.disconnectFromServer();
    return taken ? Role::secondary : Role::unreachable;
}

void SingleInstance::release()
{
    if (ownsName && instanceOptions.bus) {
        instanceOptions.bus->unregisterObject(objectPath);
        instanceOptions.bus->unregisterService(instanceOptions.name);
        ownsName = false;
    }
    if (server)
        server->close();
    if (lock)
        lock->unlock();
}

bool SingleInstance::awaitPreviousCopy(int timeoutMilliseconds)
{
    QDir().mkpath(instanceOptions.runtimeFolder);
    if (!workLock)
        workLock = std::make_unique<QLockFile>(lockPath(QStringLiteral(".work.lock")));
    // A lock left by a copy that is no longer running counts as free.
    return workLock->isLocked() || workLock->tryLock(timeoutMilliseconds);
}

QString SingleInstance::lockPath(const QString& suffix) const
{
    return QDir(instanceOptions.runtimeFolder).filePath(instanceOptions.name + suffix);
}

QString SingleInstance::socketPath() const
{
    return lockPath(QStringLiteral(".socket"));
}

#include "SingleInstance.moc"
