/*
 * Checks that work posted from other threads reaches the main thread, and that background tasks
 * are stopped and joined. Posted calls run once the main thread handles its events, so the tests
 * turn the event loop before looking at the results.
 */
#include "platform/BackgroundTask.h"
#include "platform/MainThread.h"
#include "EventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(MainThread, CallsFromAWorkerArriveOnTheMainThreadInOrder)
{
    QObject receiver;
    std::vector<int> received;
    std::vector<bool> onMainThread;
    BackgroundTask task = BackgroundTask::start([&](std::stop_token) {
        for (int i = 0; i < 1000; ++i) {
            // The number is captured by value, as the loop has moved on by the time the call runs.
            MainThread::post(&receiver, [&, i] {
                received.push_back(i);
                onMainThread.push_back(QThread::currentThread() == qApp->thread());
            });
        }
    });
    ASSERT_TRUE(EventLoop::spinUntil([&] { return received.size() == 1000; }));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(received[i], i);
        ASSERT_TRUE(onMainThread[i]);
    }
}

TEST(MainThread, CallsToAContextThatIsGoneAreDropped)
{
    auto receiver = std::make_unique<QObject>();
    bool ran = false;
    MainThread::post(receiver.get(), [&] { ran = true; });
    // The receiver goes after the post but before events are handled, so the call is still
    // pending.
    receiver.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}

TEST(BackgroundTask, ReplacingATaskStopsAndWaitsForTheOldOne)
{
    std::atomic<bool> firstSawStop = false;
    std::atomic<bool> firstEnded = false;
    BackgroundTask task = BackgroundTask::start([&](std::stop_token stop) {
        // Ends only on a stop request, so the assignment below must ask for one before it waits.
        while (!stop.stop_requested())
            std::this_thread::yield();
        firstSawStop = true;
        firstEnded = true;
    });
    task = BackgroundTask::start([](std::stop_token) {});
    EXPECT_TRUE(firstSawStop);
    EXPECT_TRUE(firstEnded);
    task.join();
    EXPECT_TRUE(task.isStarted() == false);
}
