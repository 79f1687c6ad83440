#include "AllocatedFile.h"
#include "EventLoop.h"
#include "PrivateBus.h"
#include "StartupMessages.h"
#include "TempDir.h"
#include "VirtualDisplay.h"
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

namespace {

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
        process.start(QStringLiteral(KUVRO_PROGRAM), {});
        ASSERT_TRUE(process.waitForStarted());
    }

    std::optional<QByteArray> stored(const QString& key) const
    {
        const QString file = QString::fromUtf8(home.file(".config/solvantrek/kuvro.json"));
        if (!QFile::exists(file))
            return std::nullopt;
        return JsonFilePreferences(file).data(key);
    }

    bool finished(QProcess& process)
    {
        return EventLoop::spinUntil([&] { return process.state() == QProcess::NotRunning; });
    }

    // Starts the program and checks what it showed and stored for this home.
    void runAndCheck()
    {
        start(first);
        // The Overview, on screen, read the free space of the home's disk and
        // the launch measured the home's folders.
        ASSERT_TRUE(EventLoop::spinUntil([&] {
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

    TempDir home;
    QProcessEnvironment environment;
    QProcess first;
    QProcess second;
    PrivateBus bus;
    VirtualDisplay display;
};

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
    ASSERT_TRUE(EventLoop::spinUntil([&] { return messages.received().contains(firstEnd); }));

    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("kuvro-test-second_TIME2"));
    start(second);
    ASSERT_TRUE(finished(second));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return messages.received().contains(secondEnd); }));
    EXPECT_EQ(messages.received(), (QList<QByteArray>{firstEnd, secondEnd}));

    first.terminate();
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
