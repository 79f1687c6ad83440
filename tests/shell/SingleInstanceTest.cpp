#include "EventLoop.h"
#include "TestEnvironment.h"
#include "shell/KuvroApp.h"
#include "shell/AppRootView.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <chrono>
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

TEST(SingleInstance, ASecondLaunchOpensAWindowInTheFirst)
{
    TempDir runtime;
    TestEnvironment env;
    KuvroApp app(env.build(), AppConfiguration());
    app.openWindow();
    SingleInstance first(lockFileOptions(runtime));
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    app.listen(first);

    std::thread second([&] {
        SingleInstance copy(lockFileOptions(runtime));
        copy.claim();
    });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return app.windows().size() == 2; }));
    second.join();

    EXPECT_EQ(app.windows().last()->rootView()->selection(), KVNavTab::overview);
    EXPECT_NE(&app.windows().last()->rootView()->viewModel(), &app.windows().first()->rootView()->viewModel());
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
    ASSERT_TRUE(first->awaitPreviousCopy(0));
    first->release(); // the last window closed; moves still running

    SingleInstance next(lockFileOptions(runtime));
    EXPECT_EQ(next.claim(), SingleInstance::Role::primary) << "no request to a copy that no longer answers";
    EXPECT_FALSE(next.awaitPreviousCopy(50)) << "the first copy still works";

    // The launch waits (as main() does, bounded) while the first copy ends.
    std::optional<bool> waited;
    std::thread launch([&] { waited = next.awaitPreviousCopy(10'000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.reset();
    launch.join();
    EXPECT_EQ(waited, true);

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
    EXPECT_TRUE(copy.awaitPreviousCopy(1000));
}

} // namespace
