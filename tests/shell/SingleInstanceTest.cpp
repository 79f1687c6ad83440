#include "EventLoop.h"
#include "TestEnvironment.h"
#include "shell/KuvroApp.h"
#include "shell/AppRootView.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

#include <QFile>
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

} // namespace
