#include "shell/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

constexpr int requestTimeoutMilliseconds = 5000;

// Over the bus, a later copy calls OpenWindow(a{sv}) with the launch's values
// under the keys org.freedesktop.Application uses for them; a copy from before
// the hand-over answers it with UnknownMethod and is then asked with the
// NewWindow() it knows, which the running copy still takes from such copies.
const QString openWindowMethod = QStringLiteral("OpenWindow");
const QString newWindowMethod = QStringLiteral("NewWindow");
const QString startupIdKey = QStringLiteral("desktop-startup-id");
const QString activationTokenKey = QStringLiteral("activation-token");
const QString unknownMethodError = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// Over the local socket, the request is lines: any of "startup-id <id>" and
// "activation-token <token>", then "new-window", which the running copy
// answers with "ok". Copies on both sides of the hand-over skip lines they do
// not know, so each still opens a window for the other.
const QByteArray newWindowRequest = QByteArrayLiteral("new-window\n");
const QByteArray startupIdLine = QByteArrayLiteral("startup-id ");
const QByteArray activationTokenLine = QByteArrayLiteral("activation-token ");
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");
// Longer than any line a copy sends; a longer one ends the connection.
constexpr qsizetype maximumLineLength = 512;

QVariantMap platformData(const LaunchActivation& launch)
{
    QVariantMap data;
    if (launch.startupId())
        data.insert(startupIdKey, QString::fromLatin1(*launch.startupId()));
    if (launch.activationToken())
        data.insert(activationTokenKey, QString::fromLatin1(*launch.activationToken()));
    return data;
}

// The text under `key`, as UTF-8 bytes, which LaunchActivation then checks.
QByteArray platformValue(const QVariantMap& data, const QString& key)
{
    const QVariant value = data.value(key);
    return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : QByteArray();
}

LaunchActivation launchFrom(const QVariantMap& data)
{
    return LaunchActivation(platformValue(data, startupIdKey), platformValue(data, activationTokenKey));
}

QByteArray socketRequest(const LaunchActivation& launch)
{
    QByteArray request;
    if (launch.startupId())
        request += startupIdLine + *launch.startupId() + '\n';
    if (launch.activationToken())
        request += activationTokenLine + *launch.activationToken() + '\n';
    return request + newWindowRequest;
}

// The object the running copy shows on the bus.
class SingleInstanceAdaptor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.solvantrek.kuvro.Application")

public:
    explicit SingleInstanceAdaptor(SingleInstance& owner) : instance(owner) {}

public slots:
    // The request of copies from before the hand-over.
    Q_SCRIPTABLE void NewWindow() { emit instance.newWindowRequested(LaunchActivation()); }
    Q_SCRIPTABLE void OpenWindow(const QVariantMap& platformData)
    {
        emit instance.newWindowRequested(launchFrom(platformData));
    }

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

SingleInstance::Role SingleInstance::claim(const LaunchActivation& launch)
{
    if (instanceOptions.bus && instanceOptions.bus->isConnected())
        return claimOnBus(*instanceOptions.bus, launch);
    instanceOptions.bus.reset();
    return claimWithLockFile(launch);
}

SingleInstance::Role SingleInstance::claimOnBus(QDBusConnection& bus, const LaunchActivation& launch)
{
    // Registering is the test: it fails when another connection owns the name.
    if (bus.registerService(instanceOptions.name)) {
        ownsName = true;
        adaptor = std::make_unique<SingleInstanceAdaptor>(*this);
        bus.registerObject(objectPath, adaptor.get(), QDBusConnection::ExportScriptableSlots);
        return Role::primary;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(instanceOptions.name, objectPath, interfaceName, openWindowMethod);
    call << platformData(launch);
    QDBusMessage reply = bus.call(call, QDBus::Block, requestTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == unknownMethodError) {
        call = QDBusMessage::createMethodCall(instanceOptions.name, objectPath, interfaceName, newWindowMethod);
        reply = bus.call(call, QDBus::Block, requestTimeoutMilliseconds);
    }
    return reply.type() == QDBusMessage::ReplyMessage ? Role::secondary : Role::unreachable;
}

SingleInstance::Role SingleInstance::claimWithLockFile(const LaunchActivation& launch)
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
                // The values of the request this connection is sending.
                struct Pending {
                    QByteArray startupId;
                    QByteArray activationToken;
                };
                connect(socket, &QLocalSocket::readyRead, this, [this, socket, pending = Pending()]() mutable {
                    while (socket->canReadLine()) {
                        const QByteArray line = socket->readLine(maximumLineLength);
                        if (!line.endsWith('\n')) {
                            socket->abort();
                            return;
                        }
                        if (line == newWindowRequest) {
                            emit newWindowRequested(LaunchActivation(pending.startupId, pending.activationToken));
                            pending = Pending();
                            socket->write(acknowledgement);
                        } else if (line.startsWith(startupIdLine)) {
                            pending.startupId = line.sliced(startupIdLine.size()).chopped(1);
                        } else if (line.startsWith(activationTokenLine)) {
                            pending.activationToken = line.sliced(activationTokenLine.size()).chopped(1);
                        }
                    }
                    if (socket->bytesAvailable() >= maximumLineLength)
                        socket->abort();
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
    socket.write(socketRequest(launch));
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
