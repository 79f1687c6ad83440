#include "measurement/InstalledAppsStore.h"
#include "EventLoop.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

InstalledApp app(const char* path, const char* name)
{
    return InstalledApp{FilePath(path), QString::fromUtf8(name), std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt};
}

// A service with fixed listings (one per call to discover(), the last one
// repeating) and fixed sizes. An application named in `held` is measured only
// once the run is stopped, so a test can replace a run in the middle of sizing.
class FakeAppsService : public InstalledAppsServiceProtocol {
public:
    QList<QList<InstalledApp>> listings;
    std::map<QByteArray, std::optional<qint64>> sizes;
    QByteArray held;

    std::optional<QList<InstalledApp>> discover(std::stop_token) const override
    {
        std::lock_guard lock(mutex);
        const qsizetype call = std::min<qsizetype>(discoveries++, listings.size() - 1);
        return listings.value(call);
    }

    std::optional<qint64> measureSize(const InstalledApp& app, std::stop_token stop) const override
    {
        std::unique_lock lock(mutex);
        if (app.id_.native() == held) {
            holding = true;
            changed.notify_all();
            changed.wait(lock, stop, [] { return false; });
            return std::nullopt;
        }
        const auto size = sizes.find(app.id_.native());
        return size == sizes.end() ? std::optional<qint64>(0) : size->second;
    }

    // Waits, without running the event loop, until the held application is being measured.
    void waitUntilHolding() const
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return holding; });
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable_any changed;
    mutable qsizetype discoveries = 0;
    mutable bool holding = false;
};

struct Recorder {
    explicit Recorder(InstalledAppsStore& store)
    {
        QObject::connect(&store, &InstalledAppsStore::phaseChanged,
                         [this, &store] { phases.push_back(store.phase()); });
    }
    std::vector<InstalledAppsStore::Phase> phases;
};

using Measuring = InstalledAppsStore::Measuring;
using Idle = InstalledAppsStore::Idle;
using Ready = InstalledAppsStore::Ready;

} // namespace

TEST(InstalledAppsStore, ListsAtOnceThenSizesInListOrder)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {
        {app("/Applications/A.app", "A"), app("/Applications/B.app", "B"), app("/Applications/C.app", "C")}};
    service->sizes = {{"/Applications/A.app", 10}, {"/Applications/B.app", std::nullopt}, {"/Applications/C.app", 5}};
    InstalledAppsStore store(service);
    Recorder recorder(store);
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Idle{}));
    EXPECT_FALSE(store.hasTask());

    store.loadIfNeeded();
    EXPECT_TRUE(store.hasTask());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));

    const std::vector<InstalledAppsStore::Phase> expected = {Measuring{0, 3}, Measuring{1, 3}, Measuring{2, 3},
                                                             Ready{}};
    EXPECT_EQ(recorder.phases, expected);
    ASSERT_EQ(store.apps().size(), 3);
    EXPECT_EQ(store.apps()[0].sizeBytes, 10);
    // A size that could not be measured counts as 0 bytes, not as unknown.
    EXPECT_EQ(store.apps()[1].sizeBytes, 0);
    EXPECT_EQ(store.apps()[2].sizeBytes, 5);
    EXPECT_EQ(store.measuredBytes(), 15);

    // Ready with no run under way: nothing to do.
    store.loadIfNeeded();
    EXPECT_FALSE(store.hasTask());
}

TEST(InstalledAppsStore, AnEmptyListingIsReadyAtOnce)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {{}};
    InstalledAppsStore store(service);
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));
    EXPECT_TRUE(store.apps().isEmpty());
}

TEST(InstalledAppsStore, ARemovedApplicationGetsNoSizeButStillAdvancesThePhase)
{
    auto service = std::make_shared<FakeAppsService>();
    const InstalledApp a = app("/Applications/A.app", "A");
    service->listings = {{a, app("/Applications/Twin.app", "Twin"), app("/Applications/Twin.app", "Twin")}};
    service->sizes = {{"/Applications/A.app", 7}, {"/Applications/Twin.app", 3}};
    service->held = "never";
    InstalledAppsStore store(service);
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return store.apps().size() == 3; }));
    // Both rows of a URL listed twice go; sizes for them are stored nowhere.
    store.remove(FilePath("/Applications/Twin.app"));
    store.remove(FilePath("/Applications/Missing.app"));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].sizeBytes, 7);
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));
}

TEST(InstalledAppsStore, AReloadDropsEverythingTheReplacedRunStillSends)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {
        {app("/Applications/A.app", "A"), app("/Applications/B.app", "B"), app("/Applications/C.app", "C")},
        {app("/Applications/D.app", "D")}};
    service->sizes = {{"/Applications/A.app", 10}, {"/Applications/D.app", 4}};
    service->held = "/Applications/B.app";
    InstalledAppsStore store(service);
    Recorder recorder(store);
    store.reload();
    // The first run's listing and A's size are posted, not yet applied, when
    // the reload comes.
    service->waitUntilHolding();
    store.reload();
    EXPECT_TRUE(store.apps().isEmpty());
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Idle{}));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));

    const std::vector<InstalledAppsStore::Phase> expected = {Measuring{0, 1}, Ready{}};
    EXPECT_EQ(recorder.phases, expected);
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].id_, FilePath("/Applications/D.app"));
    EXPECT_EQ(store.apps()[0].sizeBytes, 4);
}

TEST(InstalledAppsStore, AReloadFromAnObserverEndsTheUpdateBeingApplied)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {
        {app("/Applications/A.app", "A"), app("/Applications/B.app", "B"), app("/Applications/C.app", "C")},
        {app("/Applications/D.app", "D")}};
    service->sizes = {{"/Applications/A.app", 10}, {"/Applications/D.app", 4}};
    InstalledAppsStore store(service);
    Recorder recorder(store);
    bool reloaded = false;
    // An observer that reloads as soon as the first size shows.
    QObject::connect(&store, &InstalledAppsStore::appsChanged, [&] {
        if (!reloaded && !store.apps().isEmpty() && store.apps()[0].sizeBytes.has_value()) {
            reloaded = true;
            store.reload();
        }
    });
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return reloaded && !store.hasTask(); }));

    // The update that was being applied changes the phase no further.
    const std::vector<InstalledAppsStore::Phase> expected = {Measuring{0, 3}, Idle{}, Measuring{0, 1}, Ready{}};
    EXPECT_EQ(recorder.phases, expected);
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].sizeBytes, 4);
}

TEST(InstalledAppsStore, AnObserverThatLoadsWhenTheListEmptiesStartsOneRun)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {{app("/Applications/A.app", "A")}};
    service->sizes = {{"/Applications/A.app", 10}};
    InstalledAppsStore store(service);
    // A view that asks for a listing whenever it sees none (a few times at
    // most, so that a store that would start a run for each ask fails here
    // rather than recurse).
    int asks = 0;
    QObject::connect(&store, &InstalledAppsStore::appsChanged, [&] {
        if (store.apps().isEmpty() && ++asks < 5)
            store.loadIfNeeded();
    });
    store.reload();
    EXPECT_EQ(asks, 1);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].sizeBytes, 10);
}

TEST(InstalledAppsStore, DestroyingTheStoreStopsItsRun)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {{app("/Applications/A.app", "A")}};
    service->held = "/Applications/A.app";
    {
        InstalledAppsStore store(service);
        store.reload();
        service->waitUntilHolding();
    }
    // Nothing posted by the stopped run reaches the store that is gone.
    QCoreApplication::processEvents();
    SUCCEED();
}

namespace {

// A service whose listing or sizing throws, as a service may (memory running
// out, a file-system error).
class ThrowingAppsService : public InstalledAppsServiceProtocol {
public:
    bool listingThrows = false;

    std::optional<QList<InstalledApp>> discover(std::stop_token) const override
    {
        if (listingThrows)
            throw std::bad_alloc();
        return QList<InstalledApp>{app("/Applications/A.app", "A"), app("/Applications/B.app", "B")};
    }
    std::optional<qint64> measureSize(const InstalledApp& app, std::stop_token) const override
    {
        if (app.name == QStringLiteral("A"))
            throw std::runtime_error("unreadable");
        return 6;
    }
};

// A listing that looks at no stop token and ends only when the test lets it
// (or a generous limit passes, which it records).
class SlowListingService : public InstalledAppsServiceProtocol {
public:
    std::optional<QList<InstalledApp>> discover(std::stop_token) const override
    {
        std::unique_lock lock(mutex);
        if (calls++ > 0)
            return QList<InstalledApp>{app("/Applications/New.app", "New")};
        listing = true;
        changed.notify_all();
        if (!changed.wait_for(lock, std::chrono::seconds(10), [this] { return released; }))
            passedLimit = true;
        return QList<InstalledApp>{app("/Applications/Old.app", "Old")};
    }
    std::optional<qint64> measureSize(const InstalledApp&, std::stop_token) const override { return 1; }

    void waitUntilListing() const
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return listing; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool limitPassed() const
    {
        std::lock_guard lock(mutex);
        return passedLimit;
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable int calls = 0;
    mutable bool listing = false;
    bool released = false;
    mutable bool passedLimit = false;
};

} // namespace

TEST(InstalledAppsStore, AListingThatThrowsEndsReadyWithNothingListed)
{
    auto service = std::make_shared<ThrowingAppsService>();
    service->listingThrows = true;
    InstalledAppsStore store(service);
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));
    EXPECT_TRUE(store.apps().isEmpty());
}

TEST(InstalledAppsStore, ASizingThatThrowsCountsAsNothingAndTheRunGoesOn)
{
    auto service = std::make_shared<ThrowingAppsService>();
    InstalledAppsStore store(service);
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));
    ASSERT_EQ(store.apps().size(), 2);
    EXPECT_EQ(store.apps()[0].sizeBytes, 0);
    EXPECT_EQ(store.apps()[1].sizeBytes, 6);
}

TEST(InstalledAppsStore, AReloadDuringAListingDoesNotWaitForIt)
{
    auto service = std::make_shared<SlowListingService>();
    InstalledAppsStore store(service);
    store.reload();
    service->waitUntilListing();
    // Returns while the first listing is still going.
    store.reload();
    service->release();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_FALSE(service->limitPassed());
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].id_, FilePath("/Applications/New.app"));
}

TEST(InstalledAppsStore, ARunningListingDoesNotBringBackAnApplicationRemovedMeanwhile)
{
    // The first listing meets Old.app, then its move to the Trash ends before
    // the listing arrives.
    auto service = std::make_shared<SlowListingService>();
    InstalledAppsStore store(service);
    store.reload();
    service->waitUntilListing();
    store.remove(FilePath("/Applications/Old.app"));
    service->release();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_TRUE(store.apps().isEmpty());
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));

    // The next listing starts after the removal and lists what it finds.
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].id_, FilePath("/Applications/New.app"));
}

TEST(InstalledAppsStore, ApplicationsInsideWhatLeftTheDiskGo)
{
    auto service = std::make_shared<FakeAppsService>();
    service->listings = {{app("/home/u/Applications/Kit/Tool.app", "Tool"),
                          app("/home/u/Applications/Kitchen.app", "Kitchen"),
                          app("/Applications/Editor.app", "Editor")}};
    service->held = "never";
    InstalledAppsStore store(service);
    store.reload();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));

    store.removeWithin(
        PathSet(QList<FilePath>{FilePath("/home/u/Applications/Kit"), FilePath("/Applications/Editor.app")}));

    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].name, QStringLiteral("Kitchen"));
    EXPECT_EQ(store.phase(), InstalledAppsStore::Phase(Ready{}));
}
