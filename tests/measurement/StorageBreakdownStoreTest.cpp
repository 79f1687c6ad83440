/*
 * Exercises the store against a scripted service, with preferences and a clock held in memory. A
 * run is started by refresh or measureIfNeeded and plays one script away from the test's thread;
 * its reports and its result reach the store only while the event loop spins, which is why the
 * tests wait with spinUntil. Gates hold a script at a chosen point so that the state in between
 * can be checked. A second store on the same preferences plays the part of the next start of the
 * program.
 */
#include "measurement/StorageBreakdownStore.h"

#include "EventLoop.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"

#include <QCoreApplication>
#include <condition_variable>
#include <deque>
#include "Gate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>

namespace {

using Progress = StorageBreakdownServiceProtocol::Progress;
using Script = std::function<std::optional<StorageBreakdownMeasurement>(const Progress&, std::stop_token)>;

// Plays one script per call to measure, in order; records whether each run
// saw a stop request.
class ScriptedService : public StorageBreakdownServiceProtocol {
public:
    // A script has to be added before the run that plays it is started, since measure takes the
    // front of the queue without asking whether there is one.
    void add(Script script)
    {
        std::lock_guard lock(mutex);
        scripts.push_back(std::move(script));
    }
    std::optional<StorageBreakdownMeasurement> measure(const Progress& progress, std::stop_token stop) const override
    {
        // The script is taken out under the lock but played without it. It may wait on a gate for
        // long, and another run or sawStop must be able to go on meanwhile.
        Script script;
        {
            std::lock_guard lock(mutex);
            script = std::move(scripts.front());
            scripts.pop_front();
        }
        auto result = script(progress, stop);
        std::lock_guard lock(mutex);
        // Noted after the script has returned, so the entries stand in the order the runs ended,
        // not in the order they began.
        stopsSeen.push_back(stop.stop_requested());
        return result;
    }
    std::vector<bool> sawStop() const
    {
        std::lock_guard lock(mutex);
        return stopsSeen;
    }

private:
    mutable std::mutex mutex;
    mutable std::deque<Script> scripts;
    mutable std::vector<bool> stopsSeen;
};

StorageBreakdownMeasurement measurement(qint64 bytesEach, QDateTime at)
{
    StorageBreakdownMeasurement m;
    for (StorageCategory category : StorageCategory::allCases())
        m.sizes[category] = bytesEach;
    m.measuredAt = std::move(at);
    m.unreadableFolders = 1;
    m.protectedFolders = 2;
    m.details = std::map<StorageCategory, StorageCategoryDetail>{
        {StorageCategory::media, {{{FilePath("/m/a.mov"), bytesEach, false}}, {}}}};
    return m;
}

// Reports each category's start and done with `bytesEach`, up to `categories` of them.
void reportCategories(const Progress& progress, qint64 bytesEach, int categories = StorageCategory::caseCount)
{
    for (StorageCategory category : StorageCategory::allCases()) {
        // Tested before the reports go out and counted down on each pass: with 2, two categories
        // report and the third pass returns. With the default the loop ends by itself.
        if (categories-- == 0)
            return;
        progress(category, 0, false);
        progress(category, bytesEach, true);
    }
}

class StorageBreakdownStoreTest : public ::testing::Test {
protected:
    // Stores made by one test share the same preferences, clock and service, so a later one reads
    // what an earlier one wrote.
    std::unique_ptr<StorageBreakdownStore> makeStore()
    {
        return std::make_unique<StorageBreakdownStore>(service, preferences, clock);
    }
    void storeMeasurement(const StorageBreakdownMeasurement& m)
    {
        preferences.setJson(StorageBreakdownStore::cacheKey, m.toJson());
    }
    // Says only that no current run is awaited. A run that was replaced may still be going on, and
    // unfinishedRuns counts it.
    static bool settled(const StorageBreakdownStore& store) { return !store.hasPendingRun(); }

    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    MemoryPreferences preferences;
    ManualClock clock;
};

} // namespace

TEST_F(StorageBreakdownStoreTest, StartsIdleWithoutStoredDataAndMeasuresWhenAsked)
{
    auto store = makeStore();
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Idle{}));
    EXPECT_TRUE(store->sizes().empty());
    EXPECT_EQ(store->measuredBytes(), 0);

    const auto result = measurement(100, clock.now());
    service->add([&](const Progress& progress, std::stop_token) {
        reportCategories(progress, 100);
        return result;
    });
    // Nothing is stored, so there is no age to compare and a run starts whatever the limit. The
    // generation rises at once, before the event loop has delivered a report.
    store->measureIfNeeded(3600);
    EXPECT_EQ(store->generation(), 1u);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Ready{}));
    EXPECT_EQ(store->measuredBytes(), 100 * StorageCategory::caseCount);
    EXPECT_EQ(store->unreadableFolders(), 1);
    EXPECT_EQ(store->protectedFolders(), 2);
    EXPECT_EQ(store->details(), *result.details);
    EXPECT_EQ(store->completed().size(), size_t(StorageCategory::caseCount));
    EXPECT_EQ(preferences.json(StorageBreakdownStore::cacheKey), QJsonValue(result.toJson()));
}

TEST_F(StorageBreakdownStoreTest, RestoresTheStoredMeasurementAndMeasuresOnlyWhenItIsOld)
{
    StorageBreakdownMeasurement old;
    old.sizes = {{StorageCategory::downloads, 10}, {StorageCategory::caches, 20}};
    // 600 s old, below the limit of 3600 s, so the first request starts nothing. Another 3000 s
    // bring the age to exactly the limit, and that already counts as old.
    old.measuredAt = clock.now().addSecs(-600);
    old.unreadableFolders = 3;
    storeMeasurement(old); // without protected count and details

    auto store = makeStore();
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Ready{}));
    EXPECT_EQ(store->protectedFolders(), 0);
    EXPECT_TRUE(store->details().empty());
    EXPECT_EQ(store->completed(), (std::set<StorageCategory>{StorageCategory::downloads, StorageCategory::caches}));
    EXPECT_EQ(store->measuredAt(), old.measuredAt);

    store->measureIfNeeded(3600);
    EXPECT_EQ(store->generation(), 0u);
    EXPECT_EQ(store->measuredBytes(), 30);

    clock.advanceMilliseconds(3000 * 1000); // now exactly 3600 s old
    service->add([&](const Progress&, std::stop_token) { return std::nullopt; });
    store->measureIfNeeded(3600);
    EXPECT_EQ(store->generation(), 1u);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
}

TEST_F(StorageBreakdownStoreTest, AMeasurementDatedInTheFutureIsStale)
{
    // The age comes out as -120 s, which would pass for fresh if it were only compared with the
    // limit. A new run must start all the same.
    storeMeasurement(measurement(5, clock.now().addSecs(120)));
    auto store = makeStore();
    service->add([&](const Progress&, std::stop_token) { return std::nullopt; });
    store->measureIfNeeded(3600);
    EXPECT_EQ(store->generation(), 1u);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
}

TEST_F(StorageBreakdownStoreTest, MeasuredBytesOfRestoredSizesSticksAtTheLimitsInsteadOfWrapping)
{
    StorageBreakdownMeasurement huge;
    // The largest qint64 plus 1 would overflow, which is undefined for signed numbers. The sum has
    // to stay at the maximum.
    huge.sizes = {{StorageCategory::downloads, std::numeric_limits<qint64>::max()}, {StorageCategory::caches, 1}};
    huge.measuredAt = clock.now();
    storeMeasurement(huge);
    EXPECT_EQ(makeStore()->measuredBytes(), std::numeric_limits<qint64>::max());
}

TEST_F(StorageBreakdownStoreTest, UndecodableStoredDataLeavesTheStoreIdleAndTheDataInPlace)
{
    // Sizes is an object where an array is needed, and there is no date, so decoding refuses the
    // value. The bytes must stay exactly as they were.
    preferences.setData(StorageBreakdownStore::cacheKey, "{\"sizes\":{}}");
    auto store = makeStore();
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Idle{}));
    EXPECT_FALSE(store->measuredAt());
    EXPECT_EQ(preferences.data(StorageBreakdownStore::cacheKey), QByteArray("{\"sizes\":{}}"));
}

// The form older versions stored (JSON text in a data value) is restored and
// written at once as plain JSON, as it was found (fields a newer version
// added included).
TEST_F(StorageBreakdownStoreTest, TheOlderStoredFormIsRestoredAndWrittenAsPlainJson)
{
    QJsonObject stored = measurement(100, clock.now()).toJson();
    // Stands for a field the store does not know; the last comparison fails if rewriting the value
    // drops it.
    stored.insert("volume", "data");
    preferences.setData(StorageBreakdownStore::cacheKey, QJsonDocument(stored).toJson(QJsonDocument::Compact));
    auto store = makeStore();
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Ready{}));
    EXPECT_EQ(store->measuredBytes(), 100 * StorageCategory::caseCount);
    EXPECT_EQ(preferences.json(StorageBreakdownStore::cacheKey), QJsonValue(stored));
}

TEST_F(StorageBreakdownStoreTest, AppliesReportsOfTheCurrentRunAsTheyCome)
{
    auto store = makeStore();
    Gate afterReports;
    service->add([&](const Progress& progress, std::stop_token stop) -> std::optional<StorageBreakdownMeasurement> {
        reportCategories(progress, 7);
        // The wait also ends when a stop is asked, and then gives false, so the script returns
        // without a result instead of hanging when the store goes away early.
        if (!afterReports.wait(stop))
            return std::nullopt;
        return measurement(7, clock.now());
    });
    store->refresh();
    // The event loop has not run since refresh, so no report can have been applied, even if the
    // script has already made them. Only the pending run is known yet.
    EXPECT_FALSE(store->isMeasuring());
    EXPECT_TRUE(store->completed().empty());
    EXPECT_TRUE(store->hasPendingRun());

    // Every done report applied, the result not yet there.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return store->completed().size() == size_t(StorageCategory::caseCount); }));
    // The done reports leave the phase at measuring the last category: only the result ends the
    // run. Until then the store has no date.
    EXPECT_EQ(store->measuringCategory(), StorageCategory::allCases().last());
    EXPECT_EQ(store->measuredBytes(), 7 * StorageCategory::caseCount);
    EXPECT_FALSE(store->measuredAt());

    afterReports.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Ready{}));
}

TEST_F(StorageBreakdownStoreTest, TheFirstReportMarksItsCategoryAsMeasuring)
{
    auto store = makeStore();
    Gate end;
    service->add([&](const Progress& progress, std::stop_token stop) -> std::optional<StorageBreakdownMeasurement> {
        progress(StorageCategory::applications, 0, false);
        end.wait(stop);
        return std::nullopt;
    });
    store->refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return store->isMeasuring(); }));
    EXPECT_EQ(store->measuringCategory(), StorageCategory::applications);
    EXPECT_EQ(store->sizes(), (std::map<StorageCategory, qint64>{{StorageCategory::applications, 0}}));
    end.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
    // The run gave no result and nothing was measured before, so the phase falls back to idle,
    // although the start report had already put an entry of 0 into sizes.
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Idle{}));
}

TEST_F(StorageBreakdownStoreTest, ASecondRefreshStopsTheFirstAndOnlyItsOwnRunCounts)
{
    auto store = makeStore();
    Gate firstGate;
    // Holds no object, yet its deleter runs when the scope is left, also through a failed ASSERT.
    // Opening the gate there frees the first script, which ignores the stop and would otherwise
    // wait forever. Declared after the gate, it is destroyed while the gate still exists.
    const std::shared_ptr<void> openAtTheEnd(nullptr, [&](void*) { firstGate.open(); });
    std::atomic<bool> firstStarted = false;
    service->add([&](const Progress& progress, std::stop_token) {
        firstStarted = true;
        firstGate.wait({}); // ignores the stop: only the run number keeps it out
        progress(StorageCategory::applications, 999, true);
        return std::optional(measurement(999, clock.now()));
    });
    const auto second = measurement(1, clock.now());
    service->add([&](const Progress& progress, std::stop_token) {
        reportCategories(progress, 1);
        return std::optional(second);
    });

    store->refresh();
    store->measureIfNeeded(3600); // a run is pending: nothing
    EXPECT_EQ(store->generation(), 1u);
    // The first run must have taken its script before the second is started; otherwise the second
    // could take the one meant for the first.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return firstStarted.load(); }));
    store->refresh();
    EXPECT_EQ(store->generation(), 2u);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
    EXPECT_EQ(store->measuredBytes(), StorageCategory::caseCount);

    // The second run is over and nothing is pending, but the first still waits at its gate. Once
    // released it reports 999 and returns a result, and both must be dropped: the sum stays at 1
    // byte per category and the stored value stays the second's.
    EXPECT_EQ(store->unfinishedRuns(), 1);
    firstGate.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return store->unfinishedRuns() == 0; }));
    EXPECT_EQ(service->sawStop(), (std::vector<bool>{false, true})); // the first run was asked to stop
    EXPECT_EQ(store->measuredBytes(), StorageCategory::caseCount);
    EXPECT_EQ(store->sizes().at(StorageCategory::applications), 1);
    EXPECT_EQ(preferences.json(StorageBreakdownStore::cacheKey), QJsonValue(second.toJson()));
}

TEST_F(StorageBreakdownStoreTest, AFailedRunKeepsItsReportsAndThePreviousFiguresAndStoresNothing)
{
    const auto previous = measurement(50, clock.now().addSecs(-7200));
    storeMeasurement(previous);
    auto store = makeStore();
    service->add([&](const Progress& progress, std::stop_token) -> std::optional<StorageBreakdownMeasurement> {
        // Applications and downloads complete with 8 bytes. Documents reports 3 bytes but never
        // done, so its size is taken over while it stays out of the completed ones.
        reportCategories(progress, 8, 2);
        progress(StorageCategory::documents, 0, false);
        progress(StorageCategory::documents, 3, false);
        return std::nullopt;
    });
    store->refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Ready{}));
    // The run's reports over the previous figures.
    std::map<StorageCategory, qint64> expected = previous.sizes;
    expected.insert_or_assign(StorageCategory::applications, 8);
    expected.insert_or_assign(StorageCategory::downloads, 8);
    expected.insert_or_assign(StorageCategory::documents, 3);
    EXPECT_EQ(store->sizes(), expected);
    EXPECT_EQ(store->completed(),
              (std::set<StorageCategory>{StorageCategory::applications, StorageCategory::downloads}));
    // A run without a result replaces neither the date nor the details nor the stored value.
    EXPECT_EQ(store->measuredAt(), previous.measuredAt);
    EXPECT_EQ(store->details(), *previous.details);
    EXPECT_EQ(preferences.json(StorageBreakdownStore::cacheKey), QJsonValue(previous.toJson()));
}

TEST_F(StorageBreakdownStoreTest, CancelStopsTheRunWhichThenReturnsTheStoreToItsPhase)
{
    auto store = makeStore();
    service->add([&](const Progress& progress, std::stop_token stop) -> std::optional<StorageBreakdownMeasurement> {
        progress(StorageCategory::applications, 0, false);
        Gate never;
        // Nobody opens this gate, so the wait can end only through the stop request.
        never.wait(stop);
        return std::nullopt;
    });
    store->refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return store->isMeasuring(); }));
    store->cancel();
    // The run stops being the awaited one at once, but the phase may go on showing measuring until
    // the script has returned and the event loop has told the store.
    EXPECT_FALSE(store->hasPendingRun());
    EXPECT_EQ(store->generation(), 1u);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store->isMeasuring(); }));
    EXPECT_EQ(store->phase(), StorageBreakdownStore::Phase(StorageBreakdownStore::Idle{}));
    EXPECT_EQ(service->sawStop(), std::vector<bool>{true});
}

TEST_F(StorageBreakdownStoreTest, GoingAwayStopsARunningMeasurement)
{
    auto store = makeStore();
    std::atomic<bool> started = false;
    service->add([&](const Progress&, std::stop_token stop) -> std::optional<StorageBreakdownMeasurement> {
        started = true;
        Gate never;
        never.wait(stop);
        return std::nullopt;
    });
    store->refresh();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return started.load(); }));
    store.reset();
    // Checked without waiting: destroying the store must not only ask the run to stop but also
    // wait for it, since the entry is made after the script returns.
    EXPECT_EQ(service->sawStop(), std::vector<bool>{true});
    QCoreApplication::sendPostedEvents(); // its last report goes nowhere
}

TEST_F(StorageBreakdownStoreTest, WhatLeftTheDiskLeavesTheMeasurementAndTheNextStartToo)
{
    StorageBreakdownMeasurement stored = measurement(100, clock.now());
    stored.details = std::map<StorageCategory, StorageCategoryDetail>{
        {StorageCategory::downloads,
         {{{FilePath("/h/Downloads/old.dmg"), 90, false}, {FilePath("/h/Downloads/keep.iso"), 8, false}},
          {{FilePath("/h/Downloads/Unpacked"), 7, true}}}},
        {StorageCategory::applications, {{}, {{FilePath("/Applications/Editor.app"), 60, true}}}}};
    storeMeasurement(stored);
    auto store = makeStore();
    int changes = 0;
    QObject::connect(store.get(), &StorageBreakdownStore::changed, [&] { ++changes; });

    // Of the 100 bytes per category, old.dmg takes 90 from downloads and Editor.app 60 from
    // applications, leaving 10 and 40. a.bin is in no list, so its size is not known and nothing
    // is subtracted for it.
    store->removeWithin(
        PathSet(QList<FilePath>{FilePath("/h/Downloads/old.dmg"), FilePath("/h/Downloads/Unpacked/a.bin"),
                                FilePath("/Applications/Editor.app")}));

    const StorageCategoryDetail& downloads = store->details().at(StorageCategory::downloads);
    EXPECT_EQ(downloads.largestFiles, (QList<MeasuredItem>{{FilePath("/h/Downloads/keep.iso"), 8, false}}));
    EXPECT_EQ(downloads.largestChildren, (QList<MeasuredItem>{{FilePath("/h/Downloads/Unpacked"), 7, true}}))
        << "a folder that lost a file never listed keeps its measured size";
    EXPECT_TRUE(store->details().at(StorageCategory::applications).largestChildren.isEmpty());
    EXPECT_EQ(store->sizes().at(StorageCategory::downloads), 10);
    EXPECT_EQ(store->sizes().at(StorageCategory::applications), 40);
    EXPECT_EQ(store->sizes().at(StorageCategory::media), 100);
    EXPECT_EQ(store->measuredAt(), stored.measuredAt);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store->generation(), 0u) << "nothing is measured again";

    // The next start shows the same figures and lists.
    auto relaunched = makeStore();
    EXPECT_EQ(relaunched->details(), store->details());
    EXPECT_EQ(relaunched->sizes(), store->sizes());
    EXPECT_EQ(relaunched->measuredAt(), stored.measuredAt);

    // What no list holds changes nothing, and nothing is written.
    const auto before = preferences.json(StorageBreakdownStore::cacheKey);
    store->removeWithin(PathSet(QList<FilePath>{FilePath("/h/Music/song.flac")}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(preferences.json(StorageBreakdownStore::cacheKey), before);
}

TEST_F(StorageBreakdownStoreTest, WhatLeftDuringARunLeavesItsResultAndSparesTheSizesItReported)
{
    StorageBreakdownMeasurement previous = measurement(100, clock.now().addSecs(-60));
    previous.details = std::map<StorageCategory, StorageCategoryDetail>{
        {StorageCategory::applications, {{{FilePath("/h/Applications/big.pkg"), 30, false}}, {}}},
        {StorageCategory::media, {{{FilePath("/h/Movies/film.mkv"), 40, false}}, {}}}};
    storeMeasurement(previous);
    auto store = makeStore();

    StorageBreakdownMeasurement result = measurement(80, clock.now());
    result.details = std::map<StorageCategory, StorageCategoryDetail>{
        {StorageCategory::applications, {{{FilePath("/h/Applications/big.pkg"), 30, false}}, {}}},
        {StorageCategory::media, {{{FilePath("/h/Movies/film.mkv"), 40, false}}, {}}}};
    Gate reported;
    Gate released;
    service->add([&](const Progress& progress, std::stop_token) {
        progress(StorageCategory::applications, 0, false);
        progress(StorageCategory::applications, 80, true);
        reported.open();
        released.wait();
        return std::optional(result);
    });
    store->refresh();
    // Blocks without spinning, which only ensures that the reports were made. The event loop
    // applies them, hence the second wait.
    reported.wait();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return store->completed().contains(StorageCategory::applications); }));

    // Media has not been reported by this run, so it still shows the previous 100, and 40 bytes
    // less make 60. Applications already shows the run's 80.
    store->removeWithin(PathSet(QList<FilePath>{FilePath("/h/Applications/big.pkg"), FilePath("/h/Movies/film.mkv")}));
    EXPECT_EQ(store->sizes().at(StorageCategory::applications), 80) << "the run's own figure, which may not count it";
    EXPECT_EQ(store->sizes().at(StorageCategory::media), 60) << "the previous measurement's, less what left";
    EXPECT_TRUE(store->details().at(StorageCategory::media).largestFiles.isEmpty());
    EXPECT_EQ(makeStore()->sizes().at(StorageCategory::media), 60) << "stored at once";

    released.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return settled(*store); }));
    // The result still counts and lists both files. They are taken out as it arrives, 80 - 30 = 50
    // and 80 - 40 = 40, so the store has to remember during a run what left; otherwise the files
    // would come back.
    EXPECT_EQ(store->sizes().at(StorageCategory::applications), 50);
    EXPECT_EQ(store->sizes().at(StorageCategory::media), 40);
    EXPECT_TRUE(store->details().at(StorageCategory::applications).largestFiles.isEmpty());
    EXPECT_EQ(store->measuredAt(), result.measuredAt);
    auto relaunched = makeStore();
    EXPECT_EQ(relaunched->sizes(), store->sizes());
    EXPECT_EQ(relaunched->details(), store->details());
}

TEST_F(StorageBreakdownStoreTest, NothingMeasuredStoresNothingWhenFilesLeave)
{
    auto store = makeStore();
    // Without a measurement there is nothing to correct, and an empty one must not be written,
    // because the next start could restore it as if it had been measured.
    store->removeWithin(PathSet(QList<FilePath>{FilePath("/h/Downloads/old.dmg")}));
    EXPECT_FALSE(preferences.contains(StorageBreakdownStore::cacheKey));
    EXPECT_TRUE(store->details().empty());
}
