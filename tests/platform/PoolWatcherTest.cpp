/*
 * Runs a PoolWatcher over fake workers and checks that the pool grows while they wait on the disk
 * and shrinks once they stop. The test flips a flag, the watcher reads it through waitsOnDisk()
 * and answers through start() and setActive(), and the test polls the resulting counts. Test and
 * watcher run at the same time, so what both touch meanwhile is atomic or behind the mutex.
 */
#include "platform/PoolWatcher.h"

#include "Eventually.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// A walk's workers as the watcher sees them: whether they wait on the disk
// is set by the test; the sizes the watcher sets are recorded.
class FakeWorkers final : public PoolWatcher::Workers {
public:
    int active() const override { return activeCount.load(); }
    int running() const override
    {
        // Tests compare this count over time to tell a watcher that still looks from one that has
        // stopped; it is mutable because running() is const.
        ++looks;
        return std::min(activeCount.load(), startedCount.load());
    }
    bool waitsOnDisk(int worker) override
    {
        highestAsked = std::max(highestAsked.load(), worker);
        return waiting.load();
    }
    int start(int wanted) override
    {
        // The number started never falls and ends at threadLimit: with a limit of 3, asking for 6
        // gives min(6, 3) = 3, and the caller is told 3.
        startedCount = std::max(startedCount.load(), std::min(wanted, threadLimit));
        return startedCount.load();
    }
    void setActive(int count) override
    {
        std::lock_guard lock(mutex);
        activeCount = count;
        sizes.push_back(count);
    }

    std::vector<int> sizesSet()
    {
        std::lock_guard lock(mutex);
        return sizes;
    }

    std::atomic<bool> waiting{false};
    std::atomic<int> activeCount{1};
    std::atomic<int> startedCount{1};
    std::atomic<int> highestAsked{-1};
    mutable std::atomic<int> looks{0};
    // Not atomic, so a test sets it before the watcher starts.
    int threadLimit = 1000;

private:
    std::mutex mutex;
    std::vector<int> sizes;
};

const PoolWatcher::Timing quick{std::chrono::milliseconds(1), std::chrono::milliseconds(5)};

} // namespace

TEST(PoolWatcher, RunsMoreWorkersWhileWorkersWaitOnTheDiskAndRestsThemOnceTheWaitingStops)
{
    // Declared before the watcher so that it is destroyed after it.
    FakeWorkers workers;
    PoolWatcher watcher(WalkPool{1, false}, 6, quick, workers, {});
    workers.waiting = true;
    watcher.start();
    ASSERT_TRUE(eventually([&] { return workers.active() == 6; }));
    EXPECT_EQ(workers.startedCount.load(), 6) << "workers that never ran are started";
    workers.waiting = false;
    ASSERT_TRUE(eventually([&] { return workers.active() == 1; }));
    watcher.end();

    const std::vector<int> sizes = workers.sizesSet();
    ASSERT_FALSE(sizes.empty());
    // This finds the first of equal maxima, so in 1, 3, 6, 6, 1 the rise ends at the first 6 and
    // the second belongs to the fall, where equal neighbours are allowed.
    const auto largest = std::max_element(sizes.begin(), sizes.end());
    EXPECT_EQ(*largest, 6);
    // It grew step by step to the most, then shrank back to one core's worth.
    EXPECT_TRUE(std::is_sorted(sizes.begin(), largest + 1));
    EXPECT_TRUE(std::is_sorted(largest, sizes.end(), std::greater<>()));
    EXPECT_EQ(sizes.back(), 1);
    // Only running workers are asked about.
    EXPECT_LT(workers.highestAsked.load(), 6);
    // Once ended, it looks no more.
    const int looks = workers.looks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(workers.looks.load(), looks);
}

TEST(PoolWatcher, GoesOnWithTheWorkersThatCouldBeStartedWhenThreadsRunOut)
{
    FakeWorkers workers;
    workers.threadLimit = 3;
    workers.waiting = true;
    PoolWatcher watcher(WalkPool{1, false}, 6, quick, workers, {});
    watcher.start();
    ASSERT_TRUE(eventually([&] { return workers.active() == 3; }));
    const int looks = workers.looks.load();
    // Twenty more looks with the disk still busy give the watcher ample chance to go past 3 if it
    // ignored what start() returned.
    ASSERT_TRUE(eventually([&] { return workers.looks.load() > looks + 20; }));
    watcher.end();
    const std::vector<int> sizes = workers.sizesSet();
    EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 3);
    EXPECT_EQ(workers.active(), 3);
}

TEST(PoolWatcher, AStopEndsTheLooksAndEndingWakesItAtOnce)
{
    std::stop_source stop;
    FakeWorkers workers;
    PoolWatcher stopped(WalkPool{1, false}, 6, quick, workers, stop.get_token());
    stopped.start();
    ASSERT_TRUE(eventually([&] { return workers.looks.load() > 3; }));
    stop.request_stop();
    const int looks = workers.looks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_LE(workers.looks.load(), looks + 1) << "a look under way may end";
    stopped.end();

    // With a tick of an hour, only ending it can wake it; so can a stop.
    const PoolWatcher::Timing slow{std::chrono::hours(1), std::chrono::hours(1)};
    // The empty stop token can never be triggered, so end() alone has to break the hour's wait;
    // otherwise the test would hang.
    PoolWatcher ended(WalkPool{1, false}, 6, slow, workers, {});
    ended.start();
    ended.end();
    std::stop_source laterStop;
    PoolWatcher woken(WalkPool{1, false}, 6, slow, workers, laterStop.get_token());
    woken.start();
    laterStop.request_stop();
    woken.end();
    // A watcher never started ends too.
    PoolWatcher idle(WalkPool{1, false}, 6, quick, workers, {});
}
