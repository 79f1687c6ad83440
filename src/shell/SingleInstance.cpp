#include "shell/SingleInstance.h"

#include "platform/UnixSocketConnection.h"
#include "platform/UnixSocketRequest.h"
#include "platform/UnixSocketServer.h"
#include "platform/desktop/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVariantMap>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// How long a later launch waits for the running copy to take its request:
// the session bus's own default for a reply, so a running copy whose machine
// is busy (a build beside it, a swap storm) still gets to answer.
constexpr int requestTimeoutMilliseconds = 25'000;

// Over the bus, a later copy calls OpenWindow(a{sv}) with the launch's values
// under the keys org.freedesktop.Application uses for them; a copy from before
// the hand-over answers it with UnknownMethod and is then asked with the
// NewWindow() it knows, which the running copy still takes from such copies.
const QString openWindowMethod = QStringLiteral("OpenWindow");
const QString newWindowMethod = QStringLiteral("NewWindow");
const QString startupIdKey = QStringLiteral("desktop-startup-id");
const QString activationTokenKey = QStringLiteral("activation-token");
const QString unknownMethodError = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
// The display of the later copy, and the error the running copy answers a
// launch on another display with (it opens nothing; that copy runs beside).
const QString displayKey = QStringLiteral("display");
const QString otherDisplayError = QStringLiteral("com.solvantrek.kuvro.Error.OtherDisplay");

// Over the socket, the request is lines: any of "startup-id <id>",
// "activation-token <token>" and "display <display>", then "new-window",
// which the running copy answers with "ok", or, for a launch on another
// display, with "elsewhere" (and opens nothing). Copies on both sides of the
// hand-over skip lines they do not know, so each still opens a window for the
// other.
const QByteArray newWindowRequest = QByteArrayLiteral("new-window\n");
const QByteArray startupIdLine = QByteArrayLiteral("startup-id ");
const QByteArray activationTokenLine = QByteArrayLiteral("activation-token ");
const QByteArray displayLine = QByteArrayLiteral("display ");
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");
const QByteArray otherDisplayAnswer = QByteArrayLiteral("elsewhere\n");
// Longer than any line a copy sends; a longer one ends the connection.
constexpr qsizetype maximumLineLength = 512;

QVariantMap platformData(const LaunchActivation& launch, const QByteArray& display)
{
    QVariantMap data;
    if (!display.isEmpty())
        data.insert(displayKey, QString::fromUtf8(display));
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

QByteArray socketRequest(const LaunchActivation& launch, const QByteArray& display)
{
    QByteArray request;
    if (!display.isEmpty())
        request += displayLine + display + '\n';
    if (launch.startupId())
        request += startupIdLine + *launch.startupId() + '\n';
    if (launch.activationToken())
        request += activationTokenLine + *launch.activationToken() + '\n';
    return request + newWindowRequest;
}

// The object the running copy shows on the bus.
class SingleInstanceAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.solvantrek.kuvro.Application")

public:
    SingleInstanceAdaptor(SingleInstance& owner, const QByteArray& display) : instance(owner), ownDisplay(display) {}

public slots:
    // The request of copies from before the hand-over.
    Q_SCRIPTABLE void NewWindow() { emit instance.newWindowRequested(LaunchActivation()); }
    Q_SCRIPTABLE void OpenWindow(const QVariantMap& platformData)
    {
        // A copy from before displays were named gets its window.
        const QVariant display = platformData.value(displayKey);
        if (display.typeId() == QMetaType::QString && display.toString().toUtf8() != ownDisplay) {
            sendErrorReply(otherDisplayError, QStringLiteral("Kuvro runs on another display here."));
            return;
        }
        emit instance.newWindowRequested(launchFrom(platformData));
    }

private:
    SingleInstance& instance;
    QByteArray ownDisplay;
};

// Why nothing can be written in `folder`, as the system says it ("No space
// left on device"); empty when a probe file can be written there.
QString writeFailure(const QString& folder)
{
    QByteArray probe = QFile::encodeName(folder) + "/.kuvro-probe-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    int failure = 0;
    if (::write(descriptor, "x", 1) != 1)
        failure = errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    return failure == 0 ? QString() : QString::fromLocal8Bit(std::strerror(failure));
}

// The host name in the lock file at `path` when the lock was taken on another
// machine: QLockFile writes the process id, the program, the host name, the
// machine's id and its boot id, a line each. The machine's id decides (a
// machine may change its host name); a file without one is judged by name.
std::optional<QString> otherMachineHolding(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    if (lines.size() < 3 || lines.at(2).isEmpty())
        return std::nullopt;
    const QString hostName = QString::fromUtf8(lines.at(2));
    const QByteArray ownId = QSysInfo::machineUniqueId();
    const bool elsewhere = lines.size() > 3 && !lines.at(3).isEmpty() && !ownId.isEmpty()
                               ? lines.at(3) != ownId
                               : hostName != QSysInfo::machineHostName();
    return elsewhere ? std::optional<QString>(hostName) : std::nullopt;
}

// A lock that only a copy that is running holds: one left by a process that
// has ended counts as free, however long ago it was taken.
std::unique_ptr<QLockFile> makeLock(const QString& path)
{
    auto made = std::make_unique<QLockFile>(path);
    made->setStaleLockTime(0);
    return made;
}

} // namespace

SingleInstance::Options SingleInstance::sessionOptions()
{
    Options options;
    // No bus is started for Kuvro where the session offers none.
    if (SessionBus::isOffered()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            options.bus = bus;
    }
    options.runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    options.display = displayOf(QGuiApplication::platformName(), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    return options;
}

QByteArray SingleInstance::displayOf(QStringView platformName, QByteArray x11Display, const QByteArray& waylandDisplay)
{
    if (platformName == u"xcb") {
        // ":0.0" and ":0" are one display.
        const qsizetype colon = x11Display.lastIndexOf(':');
        const qsizetype dot = x11Display.lastIndexOf('.');
        if (colon >= 0 && dot > colon)
            x11Display.truncate(dot);
        return "x11 " + x11Display;
    }
    if (platformName.startsWith(u"wayland"))
        return "wayland " + (waylandDisplay.isEmpty() ? QByteArrayLiteral("wayland-0") : waylandDisplay);
    return {};
}

SingleInstance::SingleInstance(Options options, QObject* parent) : QObject(parent), instanceOptions(std::move(options))
{
}

SingleInstance::~SingleInstance()
{
    giveUpName();
}

SingleInstance::Role SingleInstance::claim(const LaunchActivation& launch)
{
    if (instanceOptions.bus && !instanceOptions.bus->isConnected())
        instanceOptions.bus.reset();
    if (instanceOptions.bus) {
        // Registering is the test: it fails when another connection owns the name.
        if (!instanceOptions.bus->registerService(instanceOptions.name))
            return askOnBus(*instanceOptions.bus, launch);
        ownsName = true;
    }
    if (instanceOptions.runtimeFolder.isEmpty()) {
        giveUpName();
        runtimeFolderProblem_ = QStringLiteral("Kuvro can't start: this session has no runtime folder for it.");
        return Role::runtimeFolderUnusable;
    }
    QDir().mkpath(instanceOptions.runtimeFolder);
    lock = makeLock(lockPath(QStringLiteral(".lock")));
    if (lock->tryLock(0)) {
        serve();
        return Role::primary;
    }
    if (noteFolderProblem(*lock)) {
        giveUpName();
        return Role::runtimeFolderUnusable;
    }
    lock.reset();
    // Another copy runs here, also when this one is on a bus of its own
    // (another login on this machine, one runtime folder): it opens the window.
    const Role asked = askOverSocket(launch);
    if (asked == Role::beside) {
        // Later launches on this copy's own bus still come to it.
        serveOnBus();
        return asked;
    }
    if (asked == Role::secondary || !ownsName) {
        giveUpName();
        return asked;
    }
    // A copy holds the lock without answering (it hangs): on a bus of its own
    // this copy still runs, once that copy's work is done.
    return Role::primary;
}

void SingleInstance::serveOnBus()
{
    if (!ownsName || !instanceOptions.bus)
        return;
    adaptor = std::make_unique<SingleInstanceAdaptor>(*this, instanceOptions.display);
    instanceOptions.bus->registerObject(objectPath, adaptor.get(), QDBusConnection::ExportScriptableSlots);
}

void SingleInstance::serve()
{
    serveOnBus();
    server = std::make_unique<UnixSocketServer>();
    connect(server.get(), &UnixSocketServer::newConnection, this, [this](UnixSocketConnection* socket) {
        // The values of the request this connection is sending.
        struct Pending {
            QByteArray startupId;
            QByteArray activationToken;
            std::optional<QByteArray> display;
        };
        connect(socket, &UnixSocketConnection::readyRead, this, [this, socket, pending = Pending()]() mutable {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(maximumLineLength);
                if (!line.endsWith('\n')) {
                    socket->abort();
                    return;
                }
                if (line == newWindowRequest) {
                    // A copy from before displays were named gets its window.
                    if (pending.display && *pending.display != instanceOptions.display) {
                        socket->write(otherDisplayAnswer);
                    } else {
                        emit newWindowRequested(LaunchActivation(pending.startupId, pending.activationToken));
                        socket->write(acknowledgement);
                    }
                    pending = Pending();
                } else if (line.startsWith(displayLine)) {
                    pending.display = line.sliced(displayLine.size()).chopped(1);
                } else if (line.startsWith(startupIdLine)) {
                    pending.startupId = line.sliced(startupIdLine.size()).chopped(1);
                } else if (line.startsWith(activationTokenLine)) {
                    pending.activationToken = line.sliced(activationTokenLine.size()).chopped(1);
                }
            }
            if (socket->bytesAvailable() >= maximumLineLength)
                socket->abort();
        });
    });
    server->listen(socketPath());
}

SingleInstance::Role SingleInstance::askOnBus(QDBusConnection& bus, const LaunchActivation& launch)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(instanceOptions.name, objectPath, interfaceName, openWindowMethod);
    call << platformData(launch, instanceOptions.display);
    QDBusMessage reply = bus.call(call, QDBus::Block, requestTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == otherDisplayError)
        return Role::beside;
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == unknownMethodError) {
        call = QDBusMessage::createMethodCall(instanceOptions.name, objectPath, interfaceName, newWindowMethod);
        reply = bus.call(call, QDBus::Block, requestTimeoutMilliseconds);
    }
    return reply.type() == QDBusMessage::ReplyMessage ? Role::secondary : Role::unreachable;
}

SingleInstance::Role SingleInstance::askOverSocket(const LaunchActivation& launch)
{
    // The running copy answers once it has taken the request.
    const std::optional<QByteArray> answer = UnixSocketRequest::send(
        socketPath(), socketRequest(launch, instanceOptions.display), requestTimeoutMilliseconds);
    if (answer == otherDisplayAnswer)
        return Role::beside;
    return answer == acknowledgement ? Role::secondary : Role::unreachable;
}

void SingleInstance::giveUpName()
{
    if (ownsName && instanceOptions.bus) {
        if (adaptor)
            instanceOptions.bus->unregisterObject(objectPath);
        instanceOptions.bus->unregisterService(instanceOptions.name);
    }
    ownsName = false;
    adaptor.reset();
}

void SingleInstance::release()
{
    giveUpName();
    if (server)
        server->close();
    if (lock)
        lock->unlock();
}

SingleInstance::PreviousCopy SingleInstance::awaitPreviousCopy(int timeoutMilliseconds)
{
    if (instanceOptions.runtimeFolder.isEmpty())
        return PreviousCopy::runtimeFolderUnusable;
    QDir().mkpath(instanceOptions.runtimeFolder);
    if (!workLock)
        workLock = makeLock(lockPath(QStringLiteral(".work.lock")));
    if (workLock->isLocked() || workLock->tryLock(0))
        return PreviousCopy::gone;
    // A copy on another machine cannot be seen to end from here: nothing to wait for.
    if (workLock->error() == QLockFile::LockFailedError) {
        if (const std::optional<QString> machine = otherMachineHolding(lockPath(QStringLiteral(".work.lock")))) {
            otherMachine_ = *machine;
            return PreviousCopy::runningElsewhere;
        }
    }
    if (workLock->error() == QLockFile::LockFailedError && workLock->tryLock(timeoutMilliseconds))
        return PreviousCopy::gone;
    return noteFolderProblem(*workLock) ? PreviousCopy::runtimeFolderUnusable : PreviousCopy::stillWorking;
}

bool SingleInstance::noteFolderProblem(const QLockFile& lockFile)
{
    if (lockFile.error() == QLockFile::LockFailedError || lockFile.error() == QLockFile::NoError)
        return false;
    const QString folder = QDir::toNativeSeparators(instanceOptions.runtimeFolder);
    QString reason = writeFailure(instanceOptions.runtimeFolder);
    if (reason.isEmpty())
        reason = lockFile.error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                                : QStringLiteral("the lock file could not be written");
    runtimeFolderProblem_ =
        QStringLiteral("Kuvro can't start: its runtime folder %1 can't be written (%2).").arg(folder, reason);
    return true;
}

QString SingleInstance::lockPath(const QString& suffix) const
{
    return QDir(instanceOptions.runtimeFolder).filePath(instanceOptions.name + suffix);
}

QByteArray SingleInstance::socketPath() const
{
    return QFile::encodeName(lockPath(QStringLiteral(".socket")));
}

#include "SingleInstance.moc"
