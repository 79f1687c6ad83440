#include "EndsWithTest.h"
#include "ProgramOutcome.h"
#include "StartupMessages.h"
#include "TempDir.h"
#include "VirtualDisplay.h"
#include "X11Inspector.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// How long a launch may take on a loaded machine before the test gives up:
// a limit on waiting for an end state, never a timing.
constexpr int launchLimitMilliseconds = 120'000;

template <typename Predicate>
bool launchReaches(Predicate reached)
{
    QEventLoop loop;
    const QDeadlineTimer limit(launchLimitMilliseconds);
    while (!reached() && !limit.hasExpired())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return reached();
}

const QByteArray unusedPathNotice =
    "kuvro: the file or folder named is not used; Kuvro always looks at your home folder.\n";

// The real program as a desktop starts it: with a file or folder appended by
// the launcher, with startup notification, with no display at all.
class LaunchFromADesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.makeDir("Downloads");
        home.makeDir(".config");
        home.makeDir("run");
        ::chmod(home.file("run").constData(), 0700);
        environment = QProcessEnvironment::systemEnvironment();
        const QString root = QString::fromUtf8(home.path());
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
        // The lock file and the socket carry the hand-over.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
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

    void launch(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        endWithTheTest(process);
        process.start(QStringLiteral(KUVRO_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    bool ended(QProcess& process)
    {
        return launchReaches([&] { return process.state() == QProcess::NotRunning; });
    }

    // How a launch that ran to its end ended.
    ProgramOutcome launchToTheEnd(const QStringList& arguments)
    {
        QProcess process;
        launch(process, arguments);
        if (!ended(process))
            return {};
        return ProgramOutcome::of(process);
    }

    TempDir home;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
    VirtualDisplay display;
};

// GLib appends the file a launcher was handed when the desktop entry's Exec
// takes none (gtk-launch com.solvantrek.kuvro ~/Downloads): the launch opens
// the window as a plain one would and ends its startup notification, also
// when it hands over to the copy already running; the path is said to be
// unused.
TEST_F(LaunchFromADesktop, APathFromTheLauncherOpensTheWindowAndEndsTheStartupNotification)
{
    if (!VirtualDisplay::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start());
    StartupMessages messages(display.name());
    ASSERT_TRUE(messages.isListening());
    X11Inspector x11(display.name());
    ASSERT_TRUE(x11.isConnected());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
    const QString downloads = QString::fromUtf8(home.file("Downloads"));
    const QByteArray firstEnd = "remove: ID=kuvro-path-first_TIME1";
    const QByteArray secondEnd = "remove: ID=kuvro-path-second_TIME2";

    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("kuvro-path-first_TIME1"));
    launch(first, {downloads});
    ASSERT_TRUE(launchReaches([&] { return messages.received().contains(firstEnd); }))
        << "status " << first.exitCode() << ": " << first.readAllStandardError().toStdString();
    ASSERT_TRUE(launchReaches([&] { return x11.mappedWindowsNamed("Kuvro").size() == 1; }));

    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("kuvro-path-second_TIME2"));
    launch(second, {QStringLiteral("file://") + downloads});
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardError(), unusedPathNotice);
    ASSERT_TRUE(launchReaches([&] { return messages.received().contains(secondEnd); }));
    EXPECT_TRUE(launchReaches([&] { return x11.mappedWindowsNamed("Kuvro").size() == 2; }));
    EXPECT_EQ(messages.received(), (QList<QByteArray>{firstEnd, secondEnd}));

    first.terminate();
    ASSERT_TRUE(ended(first));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(first.readAllStandardError(), unusedPathNotice);
}

// kuvro(1): a launch that cannot open its window ends with status 1 and one
// line saying why, not with Qt's abort and its advice to reinstall.
TEST_F(LaunchFromADesktop, WithoutADisplayTheLaunchEndsWithStatusOneAndOneLine)
{
    struct Case {
        const char* platform;
        const char* x11;
        const char* wayland;
        QByteArray line;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr,
         "Kuvro can't start: there is no display to open its window on (neither WAYLAND_DISPLAY nor DISPLAY is "
         "set).\n"},
        {"xcb", nullptr, nullptr,
         "Kuvro can't start: there is no display to open its window on (neither WAYLAND_DISPLAY nor DISPLAY is set; "
         "QT_QPA_PLATFORM=xcb).\n"},
        // Named, but nothing answers there.
        {"xcb", "/nonexistent/kuvro-display:0", nullptr,
         "Kuvro can't start: its window could not be opened on the display (QT_QPA_PLATFORM=xcb, "
         "DISPLAY=/nonexistent/kuvro-display:0).\n"},
        {"wayland", nullptr, "kuvro-test-no-compositor",
         "Kuvro can't start: its window could not be opened on the display (QT_QPA_PLATFORM=wayland, "
         "WAYLAND_DISPLAY=kuvro-test-no-compositor).\n"},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> variables[] = {
            {"QT_QPA_PLATFORM", c.platform}, {"DISPLAY", c.x11}, {"WAYLAND_DISPLAY", c.wayland}};
        for (const auto& [name, value] : variables) {
            if (value)
                environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
            else
                environment.remove(QString::fromLatin1(name));
        }
        const ProgramOutcome outcome = launchToTheEnd({});
        EXPECT_EQ(outcome.status, 1) << c.line.toStdString() << outcome.errors.toStdString();
        EXPECT_EQ(outcome.errors.toStdString(), c.line.toStdString());
        EXPECT_EQ(outcome.output, QByteArray());
    }
    // A path beside it is said to be unused first.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const ProgramOutcome withPath = launchToTheEnd({QString::fromUtf8(home.file("Downloads"))});
    EXPECT_EQ(withPath.status, 1);
    EXPECT_EQ(withPath.errors.toStdString(), (unusedPathNotice + cases[0].line).toStdString());
}

// Qt's own options are Qt's, the X11 plugin's -visual among them; without
// the value it takes, one is refused with the usage.
TEST_F(LaunchFromADesktop, QtsOwnOptionsAreLeftToQt)
{
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    struct Case {
        QStringList arguments;
        int status;
        QByteArray errorsStart;
    };
    const Case cases[] = {
        {{QStringLiteral("-visual"), QStringLiteral("0x21"), QStringLiteral("--version")}, 0, ""},
        {{QStringLiteral("-testability"), QStringLiteral("--version")}, 0, ""},
        {{QStringLiteral("-visual")}, 2, "kuvro: Missing value after '-visual'.\nUsage: kuvro [options]\n"},
        {{QStringLiteral("-frobnicate"), QStringLiteral("/tmp")}, 2, "kuvro: Unknown option 'frobnicate'.\n"},
    };
    for (const Case& c : cases) {
        const ProgramOutcome outcome = launchToTheEnd(c.arguments);
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(outcome.status, c.status) << name << ": " << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.startsWith(c.errorsStart)) << name << ": " << outcome.errors.toStdString();
        if (c.errorsStart.isEmpty()) {
            EXPECT_EQ(outcome.errors, QByteArray()) << name;
        }
    }
}

} // namespace
