#include "AllocatedFile.h"
#include "EndsWithTest.h"
#include "EventLoop.h"
#include "PrivateBus.h"
#include "ProgramOutcome.h"
#include "StartupMessages.h"
#include "TempDir.h"
#include "VirtualDisplay.h"
#include "X11Inspector.h"
#include "ScratchMount.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "measurement/StorageBreakdownMeasurement.h"
#include "measurement/StorageBreakdownStore.h"
#include "platform/JsonFilePreferences.h"
#include "platform/VolumeCapacity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How long a wait for the real program (its window, its socket, its end) may
// take: a launch on a loaded machine, in the sanitized build, takes seconds.
// Each wait ends as soon as what it waits for is there.
constexpr std::chrono::seconds programLimit(60);

// The real program, run headless in a home folder of its own.
class ProgramSmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(allocateFile(home.makeFile("Downloads/setup.bin"), 3'000'000));
        home.makeDir(".config");
        home.makeDir("run");
        ::chmod(home.file("run").constData(), 0700);
        environment = QProcessEnvironment::systemEnvironment();
        const QString root = QString::fromUtf8(home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    }

    void TearDown() override
    {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithTheTest(process);
        process.start(QStringLiteral(KUVRO_PROGRAM), {});
        ASSERT_TRUE(process.waitForStarted());
    }

    // What the program stored under `key`, as plain JSON (the form it writes).
    std::optional<QJsonValue> stored(const QString& key) const
    {
        const QString file = QString::fromUtf8(home.file(".config/solvantrek/kuvro.json"));
        if (!QFile::exists(file))
            return std::nullopt;
        return JsonFilePreferences(file).json(key);
    }

    // Runs the event loop until `condition` holds, for as long as a loaded
    // machine may need; the failure names `what` was waited for.
    template <typename Condition>
    static ::testing::AssertionResult waitFor(const char* what, Condition condition)
    {
        if (EventLoop::spinUntil(condition, programLimit))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << ": not within " << programLimit.count() << " s";
    }

    ::testing::AssertionResult finished(QProcess& process)
    {
        return waitFor("the program's end", [&] { return process.state() == QProcess::NotRunning; });
    }

    // Whether the running copy has opened the socket a later launch reaches it by.
    ::testing::AssertionResult listening()
    {
        return waitFor("the running copy's socket",
                       [&] { return QFile::exists(QString::fromUtf8(home.file("run/com.solvantrek.kuvro.socket"))); });
    }

    // Asked to end as at logout, `process` quits with status 0.
    ::testing::AssertionResult endsCleanly(QProcess& process)
    {
        process.terminate();
        const ::testing::AssertionResult ended = finished(process);
        if (!ended)
            return ended;
        if (process.exitCode() != 0)
            return ::testing::AssertionFailure() << "exit status " << process.exitCode() << " after SIGTERM";
        return ::testing::AssertionSuccess();
    }

    // Until `display` shows `count` mapped windows named Kuvro; they are
    // left in `windows` when given.
    static ::testing::AssertionResult showsWindows(X11Inspector& display, int count, QList<quint32>* windows = nullptr)
    {
        QList<quint32> mapped;
        const ::testing::AssertionResult shown = waitFor("the mapped windows named Kuvro", [&] {
            mapped = display.mappedWindowsNamed("Kuvro");
            return mapped.size() == count;
        });
        if (windows)
            *windows = mapped;
        if (!shown)
            return ::testing::AssertionFailure()
                   << shown.message() << " (" << count << " wanted, " << mapped.size() << " mapped)";
        return shown;
    }

    // Starts the program and checks what it showed and stored for this home.
    void runAndCheck()
    {
        start(first);
        // The Overview, on screen, read the free space of the home's disk and
        // the launch measured the home's folders.
        ASSERT_TRUE(waitFor("the free space and the folder sizes stored", [&] {
            return stored(CleanupHistoryStore::storageKey) && stored(StorageBreakdownStore::cacheKey);
        }));
        checkStoredFigures();

        // A second launch hands over to the first and ends at once.
        start(second);
        ASSERT_TRUE(finished(second));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);

        // Asked to end as at logout, the first quits cleanly.
        first.terminate();
        ASSERT_TRUE(finished(first));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
    }

    void checkStoredFigures()
    {
        const auto measurement = StorageBreakdownMeasurement::fromJson(stored(StorageBreakdownStore::cacheKey).value());
        ASSERT_TRUE(measurement.has_value());
        ASSERT_TRUE(measurement->sizes.contains(StorageCategory::downloads));
        EXPECT_GE(measurement->sizes.at(StorageCategory::downloads), 3'000'000);

        JsonFilePreferences preferences(QString::fromUtf8(home.file(".config/solvantrek/kuvro.json")));
        const CleanupHistoryStore history(preferences);
        ASSERT_FALSE(history.storageSnapshots().isEmpty());
        const qint64 recorded = history.storageSnapshots().last().freeBytes;
        const VolumeCapacity capacity = VolumeCapacity::of(FilePath(home.path()));
        // The same disk: free space within a twentieth of its size of the reading now.
        EXPECT_GT(recorded, 0);
        EXPECT_LE(std::abs(recorded - capacity.freeBytes), capacity.totalBytes / 20);
    }

    // Runs the program with `arguments` to its end.
    ProgramOutcome runToTheEnd(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KUVRO_PROGRAM), arguments);
        if (!process.waitForFinished(int(std::chrono::milliseconds(programLimit).count()))) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return ProgramOutcome::of(process);
    }

    // Runs the program on the X display `on`, as launched with `startupId`.
    void startOnX11(QProcess& process, const VirtualDisplay& on, const QString& startupId)
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(on.name()));
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
        start(process);
    }

    TempDir home;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
    PrivateBus bus;
    VirtualDisplay display;
};

// --help and --version answer at once, also where there is no display to
// open (a build machine, help2man): the program ends before Qt connects to
// one. Words it does not know end it with the usage on standard error.
TEST_F(ProgramSmokeTest, TheCommandLineIsAnsweredWithoutADisplay)
{
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Connecting to a display would fail and end the program with Qt's message.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    struct Case {
        QStringList arguments;
        int status;
        QByteArray outputStart;
        QByteArray errorsStart;
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, "kuvro " KUVRO_VERSION "\n", ""},
        {{QStringLiteral("-v")}, 0, "kuvro " KUVRO_VERSION "\n", ""},
        {{QStringLiteral("--help")}, 0, "Usage: kuvro [options]\n", ""},
        {{QStringLiteral("-h")}, 0, "Usage: kuvro [options]\n", ""},
        {{QStringLiteral("--frobnicate")}, 2, "", "kuvro: Unknown option 'frobnicate'.\nUsage: kuvro [options]\n"},
        // A path is not used; with no display the launch ends there.
        {{QStringLiteral("/tmp")},
         1,
         "",
         "kuvro: the file or folder named is not used; Kuvro always looks at your home folder.\n"
         "Kuvro can't start: there is no display"},
    };
    for (const Case& c : cases) {
        const ProgramOutcome ending = runToTheEnd(c.arguments);
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(ending.status, c.status) << name << ": " << ending.errors.toStdString();
        EXPECT_TRUE(ending.output.startsWith(c.outputStart)) << name << ": " << ending.output.toStdString();
        EXPECT_TRUE(ending.errors.startsWith(c.errorsStart)) << name << ": " << ending.errors.toStdString();
        if (c.outputStart.isEmpty()) {
            EXPECT_EQ(ending.output, QByteArray()) << name;
        }
        if (c.errorsStart.isEmpty()) {
            EXPECT_EQ(ending.errors, QByteArray()) << name;
        }
    }
    // The version is one line.
    EXPECT_EQ(runToTheEnd({QStringLiteral("--version")}).output.count('\n'), 1);
}

// On a 1024x600 screen above a panel of 40 pixels, every window lies inside
// the part the panel leaves free, carries the dark-frame hints (KDE's where
// its Breeze Dark colour scheme is installed) and the startup id of the
// launch it ends; the window opened for a later launch carries a user time
// from after that launch began.
TEST_F(ProgramSmokeTest, OnX11EachWindowFitsTheWorkAreaAndCarriesItsHints)
{
    if (!VirtualDisplay::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start(QSize(1024, 600)));
    X11Inspector x11(display.name());
    ASSERT_TRUE(x11.isConnected());
    const QRect workArea(0, 0, 1024, 560);
    x11.announceWorkArea(workArea);
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const QByteArray colorScheme = home.makeFile(".local/share/color-schemes/BreezeDark.colors");

    startOnX11(first, display, QStringLiteral("kuvro-first_TIME10"));
    QList<quint32> windows;
    ASSERT_TRUE(showsWindows(x11, 1, &windows));
    const quint32 firstWindow = windows.first();

    const quint32 beforeSecondLaunch = x11.serverTime();
    startOnX11(second, display, QStringLiteral("kuvro-second_TIME20"));
    ASSERT_TRUE(finished(second));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(showsWindows(x11, 2, &windows));
    windows.removeOne(firstWindow);
    const quint32 secondWindow = windows.first();

    for (const quint32 window : {firstWindow, secondWindow}) {
        const QRect geometry = x11.geometry(window);
        EXPECT_TRUE(workArea.contains(geometry))
            << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x" << geometry.height();
        EXPECT_EQ(x11.text(window, "_GTK_THEME_VARIANT"), QByteArray("dark"));
        EXPECT_EQ(x11.text(window, "_KDE_NET_WM_COLOR_SCHEME"), colorScheme);
    }
    EXPECT_EQ(x11.text(firstWindow, "_NET_STARTUP_ID"), QByteArray("kuvro-first_TIME10"));
    EXPECT_EQ(x11.text(secondWindow, "_NET_STARTUP_ID"), QByteArray("kuvro-second_TIME20"));
    const std::optional<quint32> userTime = x11.cardinal(secondWindow, "_NET_WM_USER_TIME");
    ASSERT_TRUE(userTime.has_value());
    EXPECT_GE(*userTime, beforeSecondLaunch);

    EXPECT_TRUE(endsCleanly(first));
}

// With no session bus (no address, no bus socket in the runtime folder) and
// an X display, libdbus would start a bus daemon of its own that outlives the
// program (dbus-launch keeps its address under ~/.dbus): none is started, and
// the lock file carries the hand-over.
TEST_F(ProgramSmokeTest, WithoutASessionBusNoBusDaemonIsStarted)
{
    if (!VirtualDisplay::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // No colour schemes installed, whatever the machine has.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), QString::fromUtf8(home.makeDir("system-data")));
    startOnX11(first, display, QStringLiteral("kuvro-first_TIME1"));
    ASSERT_TRUE(listening());
    // Without KDE's dark colour scheme installed the window names none.
    X11Inspector x11(display.name());
    QList<quint32> windows;
    ASSERT_TRUE(showsWindows(x11, 1, &windows));
    EXPECT_EQ(x11.text(windows.first(), "_KDE_NET_WM_COLOR_SCHEME"), std::nullopt);

    startOnX11(second, display, QStringLiteral("kuvro-second_TIME2"));
    ASSERT_TRUE(finished(second));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(endsCleanly(first));

    EXPECT_FALSE(QFile::exists(QString::fromUtf8(home.file(".dbus"))));
}

// Two logins of one user on one machine, each with a session bus of its own,
// share the runtime folder: the later launch wins the name on its own bus but
// finds the first copy running, and hands over to it at once.
TEST_F(ProgramSmokeTest, ALaunchOnAnotherBusHandsOverToTheCopyRunningBesideIt)
{
    if (!PrivateBus::isInstalled())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus otherBus;
    ASSERT_TRUE(bus.start());
    ASSERT_TRUE(otherBus.start());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    start(first);
    ASSERT_TRUE(listening());

    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), otherBus.address());
    start(second);
    ASSERT_TRUE(finished(second));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_TRUE(endsCleanly(first));
}

// One user on two X displays with one runtime folder and no bus (each display
// would once have started a bus of its own): a launch on the second display
// runs beside the copy on the first, with its own window there, instead of
// handing over a window the user could not see.
TEST_F(ProgramSmokeTest, ALaunchOnAnotherDisplayRunsBesideTheCopyOnTheFirst)
{
    if (!VirtualDisplay::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay otherDisplay;
    ASSERT_TRUE(display.start());
    ASSERT_TRUE(otherDisplay.start());
    X11Inspector firstScreen(display.name());
    X11Inspector secondScreen(otherDisplay.name());
    ASSERT_TRUE(firstScreen.isConnected() && secondScreen.isConnected());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    startOnX11(first, display, QStringLiteral("kuvro-first_TIME1"));
    ASSERT_TRUE(showsWindows(firstScreen, 1));
    startOnX11(second, otherDisplay, QStringLiteral("kuvro-second_TIME2"));
    ASSERT_TRUE(showsWindows(secondScreen, 1));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(firstScreen.mappedWindowsNamed("Kuvro").size(), 1);

    for (QProcess* process : {&second, &first}) {
        process->terminate();
        ASSERT_TRUE(finished(*process));
        EXPECT_EQ(process->exitCode(), 0);
    }
}

// A runtime folder that cannot be written stops the launch with the reason,
// whichever way the copy would have been found.
TEST_F(ProgramSmokeTest, AFullRuntimeFolderIsNamedAsTheReasonTheLaunchStops)
{
    const QByteArray runtime = home.file("run");
    ScratchMount mount(runtime);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    ::chmod(runtime.constData(), 0700);
    // Filled to the last block.
    const int filler = ::open((runtime + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const QByteArray block(4096, 'x');
    while (::write(filler, block.constData(), size_t(block.size())) > 0) {
    }
    ::close(filler);

    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    const ProgramOutcome ending = runToTheEnd({});
    EXPECT_EQ(ending.status, 1);
    const QByteArray expected = "Kuvro can't start: its runtime folder " + runtime + " can't be written (";
    EXPECT_TRUE(ending.errors.startsWith(expected)) << ending.errors.toStdString();
    EXPECT_FALSE(ending.errors.contains("still finishing")) << ending.errors.toStdString();
}

TEST_F(ProgramSmokeTest, RunsWithALockFileWhenThereIsNoSessionBus)
{
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    runAndCheck();
    // Ending released the lock.
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(home.file("run/com.solvantrek.kuvro.lock"))));
}

TEST_F(ProgramSmokeTest, RunsOnTheSessionBus)
{
    if (!PrivateBus::isInstalled())
        GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(bus.start());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());

    runAndCheck();

    EXPECT_FALSE(QFile::exists(QString::fromUtf8(home.file("run/com.solvantrek.kuvro.lock"))));
}

// Launched from a desktop with startup notification, each launch ends its
// launcher's busy feedback once its window is up: the first in its own
// window, the second in the window the running copy opens for it.
TEST_F(ProgramSmokeTest, EachLaunchEndsItsStartupNotificationOnX11)
{
    if (!VirtualDisplay::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start());
    StartupMessages messages(display.name());
    ASSERT_TRUE(messages.isListening());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    const QByteArray firstEnd = "remove: ID=kuvro-test-first_TIME1";
    const QByteArray secondEnd = "remove: ID=kuvro-test-second_TIME2";

    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("kuvro-test-first_TIME1"));
    start(first);
    ASSERT_TRUE(waitFor("the first launch's end of its startup notification",
                        [&] { return messages.received().contains(firstEnd); }));

    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("kuvro-test-second_TIME2"));
    start(second);
    ASSERT_TRUE(finished(second));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitFor("the second launch's end of its startup notification",
                        [&] { return messages.received().contains(secondEnd); }));
    EXPECT_EQ(messages.received(), (QList<QByteArray>{firstEnd, secondEnd}));

    EXPECT_TRUE(endsCleanly(first));
}

} // namespace
