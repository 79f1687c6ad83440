#include "EventLoop.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"
#include "shell/KuvroApp.h"
#include "shell/AppRootView.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

namespace {

SingleInstance::Options lockFileOptions(const TempDir& runtime)
{
    SingleInstance::Options options;
    options.name = QStringLiteral("com.solvantrek.kuvro.test");
    options.runtimeFolder = QString::fromUtf8(runtime.path());
    return options;
}

// Runs `work` on a thread of its own, as another process would, while this
// thread's event loop serves the running copy; true when it ended in time.
bool runAsAnotherCopy(const std::function<void()>& work)
{
    std::atomic<bool> ended = false;
    std::thread other([&] {
        work();
        ended = true;
    });
    const bool inTime = EventLoop::spinUntil([&] { return ended.load(); });
    other.join();
    return inTime;
}

TEST(SingleInstance, ASecondCopyAsksTheFirstForAWindow)
{
    TempDir runtime;
    SingleInstance first(lockFileOptions(runtime));
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    EXPECT_FALSE(first.usesBus());
    int requests = 0;
    QObject::connect(&first, &SingleInstance::newWindowRequested, [&] { ++requests; });

    // The second copy waits for the first's answer, which needs the first's
    // event loop: run it on a thread of its own as another process would.
    std::optional<SingleInstance::Role> secondRole;
    std::thread second([&] {
        SingleInstance copy(lockFileOptions(runtime));
        secondRole = copy.claim();
    });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return requests == 1; }));
    second.join();

    EXPECT_EQ(secondRole, SingleInstance::Role::secondary);
}

TEST(SingleInstance, ASecondLaunchOpensAWindowInTheFirstForThatLaunch)
{
    TempDir runtime;
    TestEnvironment env;
    KuvroApp app(env.build(), AppConfiguration());
    // The windows are shown as on X11, where each takes its launch's startup id.
    QList<QByteArray> startupIds;
    // And the window for the later launch takes the X server's time as its user time.
    int userTimesTaken = 0;
    app.setLaunchFeedback(
        LaunchFeedback({QStringLiteral("xcb"), [&](QWidget&, const QByteArray& id) { startupIds.append(id); },
                        [&] { ++userTimesTaken; }, [](QWidget&) {}}));
    app.openWindow(KVNavTab::overview, LaunchActivation("first_TIME1", ""));
    SingleInstance first(lockFileOptions(runtime));
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    app.listen(first);

    std::optional<SingleInstance::Role> secondRole;
    ASSERT_TRUE(runAsAnotherCopy([&] {
        SingleInstance copy(lockFileOptions(runtime));
        secondRole = copy.claim(LaunchActivation("second_TIME2", "token-2"));
    }));

    EXPECT_EQ(secondRole, SingleInstance::Role::secondary);
    ASSERT_EQ(app.windows().size(), 2);
    EXPECT_EQ(app.windows().last()->rootView()->selection(), KVNavTab::overview);
    EXPECT_NE(&app.windows().last()->rootView()->viewModel(), &app.windows().first()->rootView()->viewModel());
    EXPECT_TRUE(app.windows().last()->isVisible());
    EXPECT_EQ(startupIds, (QList<QByteArray>{"first_TIME1", "second_TIME2"}));
    EXPECT_EQ(userTimesTaken, 1);
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheFirstCopyEnds)
{
    TempDir runtime;
    {
        SingleInstance first(lockFileOptions(runtime));
        ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    }
    SingleInstance next(lockFileOptions(runtime));
    EXPECT_EQ(next.claim(), SingleInstance::Role::primary);
}

TEST(SingleInstance, ALockLeftByAnEndedProcessIsTakenOver)
{
    TempDir runtime;
    // A lock file naming a process that does not exist.
    QFile lock(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkuvro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    SingleInstance copy(lockFileOptions(runtime));
    EXPECT_EQ(copy.claim(), SingleInstance::Role::primary);
}

TEST(SingleInstance, AHeldLockWithoutAnAnsweringCopyIsUnreachable)
{
    TempDir runtime;
    QLockFile held(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.lock")));
    ASSERT_TRUE(held.tryLock(0));

    std::optional<SingleInstance::Role> role;
    std::thread other([&] {
        SingleInstance copy(lockFileOptions(runtime));
        role = copy.claim();
    });
    other.join();

    EXPECT_EQ(role, SingleInstance::Role::unreachable);
}

// Quit during a clean-up, then launch again while the first copy finishes
// its moves: the ending copy has given up the name, so the launch becomes the
// running copy, and it waits for the first to end before going on; never are
// both copies past that point at once.
TEST(SingleInstance, ALaunchWhileTheRunningCopyEndsWaitsForItThenRuns)
{
    TempDir runtime;
    auto first = std::make_unique<SingleInstance>(lockFileOptions(runtime));
    ASSERT_EQ(first->claim(), SingleInstance::Role::primary);
    ASSERT_EQ(first->awaitPreviousCopy(0), SingleInstance::PreviousCopy::gone);
    first->release(); // the last window closed; moves still running

    SingleInstance next(lockFileOptions(runtime));
    EXPECT_EQ(next.claim(), SingleInstance::Role::primary) << "no request to a copy that no longer answers";
    EXPECT_EQ(next.awaitPreviousCopy(50), SingleInstance::PreviousCopy::stillWorking) << "the first copy still works";

    // The launch waits (as main() does, bounded) while the first copy ends.
    std::optional<SingleInstance::PreviousCopy> waited;
    std::thread launch([&] { waited = next.awaitPreviousCopy(10'000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.reset();
    launch.join();
    EXPECT_EQ(waited, SingleInstance::PreviousCopy::gone);

    // And it is the running copy from then on: a third launch asks it.
    int requests = 0;
    QObject::connect(&next, &SingleInstance::newWindowRequested, [&] { ++requests; });
    std::optional<SingleInstance::Role> third;
    std::thread again([&] {
        SingleInstance copy(lockFileOptions(runtime));
        third = copy.claim();
    });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return requests == 1; }));
    again.join();
    EXPECT_EQ(third, SingleInstance::Role::secondary);
}

TEST(SingleInstance, AWorkLockLeftByAnEndedProcessIsFree)
{
    TempDir runtime;
    QFile lock(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.work.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkuvro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    SingleInstance copy(lockFileOptions(runtime));
    ASSERT_EQ(copy.claim(), SingleInstance::Role::primary);
    EXPECT_EQ(copy.awaitPreviousCopy(1000), SingleInstance::PreviousCopy::gone);
}

// A copy on another machine that shares the runtime folder (a network home)
// holds the work lock: its process cannot be looked for from here, so the
// lock is never taken for stale, however old it is, and there is nothing to
// wait for.
TEST(SingleInstance, AWorkLockOfACopyOnAnotherMachineIsNeverBroken)
{
    TempDir runtime;
    const QString path = QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.work.lock"));
    const QByteArray otherId = QByteArray(QSysInfo::machineUniqueId()).replace('0', '1').replace('a', 'b') + "ff";
    struct Case {
        int age;
        QByteArray contents;
    };
    // Without the machine's id (older lock files) the host name tells.
    const Case cases[] = {
        {0, "12345\nkuvro\nanother-machine\n"},
        {20, "12345\nkuvro\nanother-machine\n" + otherId + "\nboot\n"},
        {3600, "12345\nkuvro\nanother-machine\n"},
    };
    for (const auto& [age, contents] : cases) {
        QFile lock(path);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(contents);
        lock.close();
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        lock.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
        lock.close();

        SingleInstance copy(lockFileOptions(runtime));
        ASSERT_EQ(copy.claim(), SingleInstance::Role::primary);
        EXPECT_EQ(copy.awaitPreviousCopy(100), SingleInstance::PreviousCopy::runningElsewhere) << age;
        EXPECT_EQ(copy.otherMachine(), QStringLiteral("another-machine"));
        EXPECT_TRUE(QFile::exists(path)) << age;
    }
}

// The same machine under another host name (the name changed since) is this
// machine: its copy's lock is free once that copy has ended.
TEST(SingleInstance, AWorkLockOfAnEndedCopyOnThisMachineRenamedIsFree)
{
    if (QSysInfo::machineUniqueId().isEmpty())
        GTEST_SKIP() << "this machine has no id";
    TempDir runtime;
    QFile lock(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.work.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkuvro\nold-name\n" + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
    lock.close();
    SingleInstance copy(lockFileOptions(runtime));
    ASSERT_EQ(copy.claim(), SingleInstance::Role::primary);
    EXPECT_EQ(copy.awaitPreviousCopy(1000), SingleInstance::PreviousCopy::gone);
}

TEST(SingleInstance, TheDisplayOfEachPlatform)
{
    struct Case {
        const char* platform;
        QByteArray x11;
        QByteArray wayland;
        QByteArray display;
    };
    const Case cases[] = {
        {"xcb", ":0", "wayland-0", "x11 :0"},
        {"xcb", ":0.0", "", "x11 :0"},
        {"xcb", ":1.2", "", "x11 :1"},
        {"xcb", "localhost:10.0", "", "x11 localhost:10"},
        {"xcb", "host.example:0", "", "x11 host.example:0"},
        {"wayland", ":0", "wayland-1", "wayland wayland-1"},
        {"wayland-egl", "", "", "wayland wayland-0"},
        {"offscreen", ":0", "wayland-0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SingleInstance::displayOf(QString::fromLatin1(c.platform), c.x11, c.wayland), c.display)
            << c.platform << " " << c.x11.toStdString();
}

// One user logged in twice on one machine, with one runtime folder: a launch
// on the other display runs beside the running copy (whose window it could
// not see); a launch on the same display hands over as ever.
TEST(SingleInstance, ALaunchOnAnotherDisplayRunsBesideTheRunningCopy)
{
    TempDir runtime;
    SingleInstance::Options firstDisplay = lockFileOptions(runtime);
    firstDisplay.display = "x11 :0";
    SingleInstance running(firstDisplay);
    ASSERT_EQ(running.claim(), SingleInstance::Role::primary);
    int requests = 0;
    QObject::connect(&running, &SingleInstance::newWindowRequested, [&] { ++requests; });

    SingleInstance::Options secondDisplay = lockFileOptions(runtime);
    secondDisplay.display = "x11 :1";
    std::optional<SingleInstance::Role> other;
    std::optional<SingleInstance::Role> same;
    ASSERT_TRUE(runAsAnotherCopy([&] {
        other = SingleInstance(secondDisplay).claim();
        same = SingleInstance(firstDisplay).claim();
    }));
    EXPECT_EQ(other, SingleInstance::Role::beside);
    EXPECT_EQ(same, SingleInstance::Role::secondary);
    EXPECT_EQ(requests, 1);
}

const QString testName = QStringLiteral("com.solvantrek.kuvro.test");

enum class Route { lockFile, bus };

void PrintTo(Route route, std::ostream* out)
{
    *out << (route == Route::lockFile ? "lock file" : "bus");
}

// The hand-over of a later launch to the running copy, over each route.
class HandOver : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        if (GetParam() == Route::bus) {
            if (!PrivateBus::isInstalled())
                GTEST_SKIP() << "dbus-daemon is not installed";
            ASSERT_TRUE(bus.start());
        }
    }

    // A copy's options; on the bus each copy has a connection of its own.
    SingleInstance::Options options(const QByteArray& display = {})
    {
        SingleInstance::Options copy;
        copy.name = testName;
        copy.runtimeFolder = QString::fromUtf8(runtime.path());
        copy.display = display;
        if (GetParam() == Route::bus)
            copy.bus = bus.connect(QStringLiteral("copy-%1").arg(++connections));
        return copy;
    }

    // Starts the running copy, which records the launches it is asked for.
    void startRunningCopy(const QByteArray& display = {})
    {
        running = std::make_unique<SingleInstance>(options(display));
        ASSERT_EQ(running->claim(), SingleInstance::Role::primary);
        QObject::connect(running.get(), &SingleInstance::newWindowRequested,
                         [this](const LaunchActivation& launch) { requests.append(launch); });
    }

    std::optional<SingleInstance::Role> launchAnotherCopy(const LaunchActivation& launch,
                                                          const QByteArray& display = {})
    {
        std::optional<SingleInstance::Role> role;
        SingleInstance::Options copyOptions = options(display);
        EXPECT_TRUE(runAsAnotherCopy([&] {
            SingleInstance copy(copyOptions);
            role = copy.claim(launch);
        }));
        return role;
    }

    // What the running copy answers `request` written to its socket as a
    // later copy would (call from another thread).
    QByteArray askOverSocket(const QByteArray& request)
    {
        QLocalSocket socket;
        socket.connectToServer(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.socket")));
        if (!socket.waitForConnected())
            return {};
        socket.write(request);
        if (!socket.waitForReadyRead())
            return {};
        return socket.readLine();
    }

    // Whether the running copy answered a call of `method` with `arguments`
    // on the bus (call from another thread).
    bool askOnBus(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(testName, SingleInstance::objectPath, SingleInstance::interfaceName, method);
        call.setArguments(arguments);
        return bus.connect(QStringLiteral("raw")).call(call).type() == QDBusMessage::ReplyMessage;
    }

    void TearDown() override
    {
        running.reset();
        for (int connection = 1; connection <= connections; ++connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("copy-%1").arg(connection));
        QDBusConnection::disconnectFromBus(QStringLiteral("raw"));
    }

    TempDir runtime;
    PrivateBus bus;
    int connections = 0;
    std::unique_ptr<SingleInstance> running;
    QList<LaunchActivation> requests;
};

TEST_P(HandOver, TheRunningCopyGetsTheValuesOfEachLaterLaunch)
{
    startRunningCopy();
    const LaunchActivation launches[] = {
        LaunchActivation("launcher_TIME1", "token-1"),
        LaunchActivation("launcher_TIME2", ""),
        LaunchActivation("", "token-3"),
        LaunchActivation(),
    };
    for (const LaunchActivation& launch : launches)
        EXPECT_EQ(launchAnotherCopy(launch), SingleInstance::Role::secondary);

    EXPECT_EQ(requests, QList<LaunchActivation>(std::begin(launches), std::end(launches)));
}

// A launch on another display (one user logged in twice, on one bus or one
// runtime folder) is not given a window it could not see: it runs beside.
TEST_P(HandOver, ALaunchOnAnotherDisplayIsLeftToRunBeside)
{
    startRunningCopy("x11 :0");
    EXPECT_EQ(launchAnotherCopy(LaunchActivation("launcher_TIME1", ""), "x11 :1"), SingleInstance::Role::beside);
    EXPECT_EQ(requests, QList<LaunchActivation>());
    EXPECT_EQ(launchAnotherCopy(LaunchActivation("launcher_TIME2", ""), "x11 :0"), SingleInstance::Role::secondary);
    EXPECT_EQ(requests, QList<LaunchActivation>{LaunchActivation("launcher_TIME2", "")});
}

// The values come from another process: the running copy keeps only plain
// ones, whatever the later copy sent.
TEST_P(HandOver, TheRunningCopyDropsValuesThatAreNotPlain)
{
    startRunningCopy();
    ASSERT_TRUE(runAsAnotherCopy([this] {
        if (GetParam() == Route::lockFile) {
            EXPECT_EQ(askOverSocket("startup-id launcher_TIME1 NAME=other\nactivation-token token-1\nnew-window\n"),
                      "ok\n");
        } else {
            EXPECT_TRUE(askOnBus(
                QStringLiteral("OpenWindow"),
                {QVariantMap{{QStringLiteral("desktop-startup-id"), QStringLiteral("launcher_TIME1 NAME=other")},
                             {QStringLiteral("activation-token"), QStringLiteral("token-1")}}}));
            // A value of another type is no value.
            EXPECT_TRUE(askOnBus(QStringLiteral("OpenWindow"),
                                 {QVariantMap{{QStringLiteral("desktop-startup-id"), 42},
                                              {QStringLiteral("activation-token"), QStringLiteral("token-2")}}}));
        }
    }));

    QList<LaunchActivation> expected{LaunchActivation("", "token-1")};
    if (GetParam() == Route::bus)
        expected.append(LaunchActivation("", "token-2"));
    EXPECT_EQ(requests, expected);
}

// A copy started from an older program sends the request without values.
TEST_P(HandOver, ALaterCopyFromBeforeTheHandOverStillGetsAWindow)
{
    startRunningCopy();
    ASSERT_TRUE(runAsAnotherCopy([this] {
        if (GetParam() == Route::lockFile)
            EXPECT_EQ(askOverSocket("new-window\n"), "ok\n");
        else
            EXPECT_TRUE(askOnBus(QStringLiteral("NewWindow")));
    }));

    EXPECT_EQ(requests, QList<LaunchActivation>{LaunchActivation()});
}

// The running copy of an older program knows only the request without
// values; a later copy still gets its window from it.
class OldRunningCopy : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.solvantrek.kuvro.Application")

public:
    int requests = 0;

public slots:
    Q_SCRIPTABLE void NewWindow() { ++requests; }
};

TEST_P(HandOver, ARunningCopyFromBeforeTheHandOverStillOpensAWindow)
{
    int oldRequests = 0;
    OldRunningCopy oldCopy;
    QLockFile lock(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.lock")));
    QLocalServer server;
    std::optional<QDBusConnection> connection;
    if (GetParam() == Route::lockFile) {
        ASSERT_TRUE(lock.tryLock(0));
        ASSERT_TRUE(server.listen(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.socket"))));
        // Its reader: "new-window" is answered, every other line skipped.
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [&oldRequests, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() == "new-window\n") {
                        ++oldRequests;
                        socket->write("ok\n");
                    }
                }
            });
        });
    } else {
        connection = bus.connect(QStringLiteral("old"));
        ASSERT_TRUE(connection->registerService(testName));
        ASSERT_TRUE(
            connection->registerObject(SingleInstance::objectPath, &oldCopy, QDBusConnection::ExportScriptableSlots));
    }

    EXPECT_EQ(launchAnotherCopy(LaunchActivation("launcher_TIME1", "token-1")), SingleInstance::Role::secondary);

    EXPECT_EQ(oldRequests + oldCopy.requests, 1);
    if (connection) {
        connection->unregisterObject(SingleInstance::objectPath);
        connection->unregisterService(testName);
        QDBusConnection::disconnectFromBus(QStringLiteral("old"));
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, HandOver, ::testing::Values(Route::lockFile, Route::bus),
                         [](const ::testing::TestParamInfo<Route>& route) {
                             return route.param == Route::lockFile ? "LockFile" : "Bus";
                         });

// A line longer than any request ends the connection: a peer cannot make the
// running copy keep an endless line.
TEST(SingleInstance, AnOverlongLineEndsTheConnection)
{
    TempDir runtime;
    SingleInstance first(lockFileOptions(runtime));
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    int requests = 0;
    QObject::connect(&first, &SingleInstance::newWindowRequested, [&] { ++requests; });

    ASSERT_TRUE(runAsAnotherCopy([&] {
        QLocalSocket socket;
        socket.connectToServer(QString::fromUtf8(runtime.file("com.solvantrek.kuvro.test.socket")));
        ASSERT_TRUE(socket.waitForConnected());
        socket.write(QByteArray(64 * 1024, 'x') + "\nnew-window\n");
        socket.waitForBytesWritten();
        EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected());
    }));
    EXPECT_EQ(requests, 0);

    // The next copy is served as ever.
    std::optional<SingleInstance::Role> next;
    ASSERT_TRUE(runAsAnotherCopy([&] { next = SingleInstance(lockFileOptions(runtime)).claim(); }));
    EXPECT_EQ(next, SingleInstance::Role::secondary);
    EXPECT_EQ(requests, 1);
}

} // namespace

#include "SingleInstanceTest.moc"
