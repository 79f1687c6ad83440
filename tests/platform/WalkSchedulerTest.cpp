/*
 * Checks how a shared scheduler hands pending folders to the numbered workers of a folder walk. A
 * folder goes in with push, comes out with next, and stays outstanding until finished is called
 * for it, so each successful next has to be paired with one finished. A next that finds no folder
 * blocks while others are still being read, because those may yet push subfolders. It returns
 * empty once nothing is outstanding or a stop is requested. The threaded tests run one blocked
 * worker on a second thread and release it from the test's own thread.
 */
#include "platform/WalkScheduler.h"

#include "Eventually.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::vector<PendingFolder> folders(std::initializer_list<const char*> paths)
{
    std::vector<PendingFolder> made;
    for (const char* path : paths) {
        PendingFolder folder;
        folder.path = path;
        made.push_back(std::move(folder));
    }
    return made;
}

// Maps the empty optional to "(none)", so one string comparison tells both which folder was taken
// and whether there was one. No test may use "(none)" as a folder path.
QByteArray pathOf(const std::optional<PendingFolder>& folder)
{
    return folder ? folder->path : QByteArray("(none)");
}

} // namespace

TEST(WalkScheduler, AWorkerTakesItsNewestFolderFirstElseTheOldestOfAnother)
{
    WalkScheduler scheduler(2, 2, {});
    std::vector<PendingFolder> queued = folders({"a", "b", "c"});
    scheduler.push(0, queued);
    // push takes over the folders and leaves the caller's vector empty, so the vector can be
    // filled again for the next push.
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(scheduler.outstanding(), 3);

    // The three folders belong to worker 0, which takes from the new end and gets "c". Worker 1
    // has none of its own and takes from the old end of worker 0's queue, first "a", then "b".
    EXPECT_EQ(pathOf(scheduler.next(0)), "c");
    EXPECT_EQ(pathOf(scheduler.next(1)), "a");
    EXPECT_EQ(pathOf(scheduler.next(1)), "b");
    // Taken is not done: the walk goes on until each is finished.
    EXPECT_EQ(scheduler.outstanding(), 3);
    for (int i = 0; i < 3; ++i)
        scheduler.finished();
    // The three calls brought the count from 3 to 0. With a folder still outstanding, this call
    // would block instead of returning empty.
    EXPECT_EQ(pathOf(scheduler.next(0)), "(none)");
    EXPECT_EQ(pathOf(scheduler.next(1)), "(none)");
}

TEST(WalkScheduler, AWorkerWithNothingToDoWaitsForTheFoldersBeingReadAndEndsWithTheWalk)
{
    WalkScheduler scheduler(2, 2, {});
    std::vector<PendingFolder> root = folders({"root"});
    scheduler.push(0, root);
    ASSERT_EQ(pathOf(scheduler.next(0)), "root");

    // Worker 1 finds nothing, but the root being read may yet give folders.
    std::atomic<bool> took{false};
    QByteArray taken;
    // Starts with a folder in it, so that "(none)" at the end proves next returned empty and was
    // not simply never assigned.
    std::optional<PendingFolder> afterwards = folders({"unset"}).front();
    std::thread other([&] {
        taken = pathOf(scheduler.next(1));
        took = true;
        scheduler.finished();
        afterwards = scheduler.next(1);
    });
    std::vector<PendingFolder> found = folders({"root/sub"});
    scheduler.push(0, found);
    // The flag is set after taken is written, so once it reads true the plain byte array can be
    // read here although the other thread is still running.
    ASSERT_TRUE(eventually([&] { return took.load(); }));
    EXPECT_EQ(taken, "root/sub");
    // The root is read last: until then worker 1 waits, then it leaves.
    scheduler.finished();
    // Both folders are finished by now or about to be, so worker 0 also gets the end of the walk
    // rather than a folder.
    EXPECT_EQ(pathOf(scheduler.next(0)), "(none)");
    other.join();
    EXPECT_EQ(pathOf(afterwards), "(none)");
    EXPECT_EQ(scheduler.outstanding(), 0);
}

TEST(WalkScheduler, WorkersAboveTheActiveCountRestUntilThePoolGrowsOrTheWalkEnds)
{
    WalkScheduler scheduler(3, 1, {});
    EXPECT_EQ(scheduler.active(), 1);
    EXPECT_EQ(scheduler.started(), 1);
    std::vector<PendingFolder> queued = folders({"a", "b"});
    scheduler.push(0, queued);
    ASSERT_EQ(pathOf(scheduler.next(0)), "b");

    // The count began at 1 and rises to the highest index seen plus one: index 2 gives 3, and
    // naming index 1 again leaves it at 3.
    scheduler.workerStarted(1);
    scheduler.workerStarted(2);
    scheduler.workerStarted(1); // never lowers the count
    EXPECT_EQ(scheduler.started(), 3);

    std::atomic<bool> oneTook{false};
    QByteArray oneTaken;
    std::thread one([&] {
        oneTaken = pathOf(scheduler.next(1));
        oneTook = true;
        scheduler.finished();
    });
    // Resting, although "a" waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The pause gives the thread time to reach next. A slow thread could not make this check fail,
    // since the flag would still be false.
    EXPECT_FALSE(oneTook.load());
    scheduler.setActive(2);
    one.join();
    EXPECT_EQ(oneTaken, "a");

    // Worker 2 rests until the last folder is read, then leaves.
    std::optional<PendingFolder> twoTook = folders({"unset"}).front();
    std::thread two([&] { twoTook = scheduler.next(2); });
    // Worker one finished "a" before it was joined, so this brings the count to 0 and releases
    // worker 2, which never became active.
    scheduler.finished(); // "b"
    two.join();
    EXPECT_EQ(pathOf(twoTook), "(none)");
}

TEST(WalkScheduler, AStopWakesEveryWorkerAndLeavesTheQueuedFoldersToDrain)
{
    std::stop_source stop;
    WalkScheduler scheduler(3, 2, stop.get_token());
    std::vector<PendingFolder> queued = folders({"a", "b", "c"});
    scheduler.push(0, queued);
    ASSERT_EQ(pathOf(scheduler.next(0)), "c");
    ASSERT_EQ(pathOf(scheduler.next(1)), "a");

    // Worker 2 rests; the stop wakes it.
    std::optional<PendingFolder> resting = folders({"unset"}).front();
    std::thread restingWorker([&] { resting = scheduler.next(2); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.request_stop();
    restingWorker.join();
    EXPECT_EQ(pathOf(resting), "(none)");
    // Neither "c" nor "a" was reported finished and "b" is still queued, yet next returns empty: a
    // stop takes precedence over remaining work.
    EXPECT_EQ(pathOf(scheduler.next(0)), "(none)");
    EXPECT_EQ(pathOf(scheduler.next(1)), "(none)");

    // drain returns what was queued but never taken. Of "a", "b" and "c", the first and last were
    // handed out, which leaves "b". It also empties the queues, so a second call finds nothing.
    const std::vector<PendingFolder> left = scheduler.drain();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().path, "b");
    EXPECT_TRUE(scheduler.drain().empty());
}

TEST(WalkScheduler, AStopRequestedBeforehandEndsTheWalkAtOnce)
{
    std::stop_source stop;
    stop.request_stop();
    WalkScheduler scheduler(1, 1, stop.get_token());
    std::vector<PendingFolder> queued = folders({"a"});
    scheduler.push(0, queued);
    // The folder is pushed after the stop and is still kept for drain, although next no longer
    // hands it out.
    EXPECT_EQ(pathOf(scheduler.next(0)), "(none)");
    EXPECT_EQ(scheduler.drain().size(), 1u);
}
