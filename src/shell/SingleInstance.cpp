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
    explicit SingleInstanceAdaptor(SingleInstance& owner) : m_owner(owner) {}

public slots:
    Q_SCRIPTABLE void NewWindow() { emit m_owner.newWindowRequested(); }

private:
    SingleInstance& m_owner;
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

SingleInstance::SingleInstance(Options options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
}

SingleInstance::~SingleInstance()
{
    if (m_ownsName && m_options.bus) {
        m_options.bus->unregisterObject(objectPath);
        m_options.bus->unregisterService(m_options.name);
    }
    if (m_server)
        m_server->close();
}

SingleInstance::Role SingleInstance::claim()
{
    if (m_options.bus && m_options.bus->isConnected())
        return claimOnBus(*m_options.bus);
    m_options.bus.reset();
    return claimWithLockFile();
}

SingleInstance::Role SingleInstance::claimOnBus(QDBusConnection& bus)
{
    // Registering is the test: it fails when another connection owns the name.
    if (bus.registerService(m_options.name)) {
        m_ownsName = true;
        m_adaptor = std::make_unique<SingleInstanceAdaptor>(*this);
        bus.registerObject(objectPath, m_adaptor.get(), QDBusConnection::ExportScriptableSlots);
        return Role::primary;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_options.name, objectPath, interfaceName, QStringLiteral("NewWindow"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, requestTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage ? Role::secondary : Role::unreachable;
}

SingleInstance::Role SingleInstance::claimWithLockFile()
{
    QDir().mkpath(m_options.runtimeFolder);
    m_lock = std::make_unique<QLockFile>(lockPath(QStringLiteral(".lock")));
    // A lock left by a copy that is no longer running counts as free.
    if (m_lock->tryLock(0)) {
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(socketPath());
        connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server->nextPendingConnection()) {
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
        m_server->listen(socketPath());
        return Role::primary;
    }
    m_lock.reset();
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
    if (m_ownsName && m_options.bus) {
        m_options.bus->unregisterObject(objectPath);
        m_options.bus->unregisterService(m_options.name);
        m_ownsName = false;
    }
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::awaitPreviousCopy(int timeoutMilliseconds)
{
    QDir().mkpath(m_options.runtimeFolder);
    if (!m_workLock)
        m_workLock = std::make_unique<QLockFile>(lockPath(QStringLiteral(".work.lock")));
    // A lock left by a copy that is no longer running counts as free.
    return m_workLock->isLocked() || m_workLock->tryLock(timeoutMilliseconds);
}

QString SingleInstance::lockPath(const QString& suffix) const
{
    return QDir(m_options.runtimeFolder).filePath(m_options.name + suffix);
}

QString SingleInstance::socketPath() const
{
    return lockPath(QStringLiteral(".socket"));
}

#include "SingleInstance.moc"
