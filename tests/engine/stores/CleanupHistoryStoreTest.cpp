/*
 * Exercises the cleanup history from recording, through its stored JSON, to loading and joining.
 * The fixture tests record scans, cleanups, manual moves and free-space readings, then check the
 * getters, the stored value and the number of changed signals. The loading tests plant a value in
 * MemoryPreferences first and build the store on it afterwards, since the constructor does the
 * reading. The merge test lets two stores diverge from one common value and joins the results.
 * Events run newest first and readings oldest first, which decides the end at which each list is
 * cut.
 */
#include "engine/stores/CleanupHistoryStore.h"

#include "engine/util/StoredJson.h"
#include "platform/MemoryPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// In UTC, so that comparisons with dates read back do not depend on the time zone of the machine.
const QDateTime start(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC);

// Uses bytes both as the size of the item and as the bytes of the result. The path is the same in
// each call; only the fresh identifier tells two items of one category and size apart.
ItemCleanupResult result(CleanCategory category, CleanupItemStatus status, qint64 bytes)
{
    const CleanItem item(QUuid::createUuid(), FilePath("/home/ann/Downloads/x"), std::nullopt, bytes, std::nullopt,
                         std::nullopt, category, QStringLiteral("reason"), CleanupStrategy::moveToTrash, true);
    return {item, std::move(status), bytes};
}

// The two numbers are the same in each summary, so an expected total such as 50 can only come from
// the results passed in.
CleanupSummary summaryOf(QList<ItemCleanupResult> results)
{
    return {std::move(results), 1000, 2000};
}

// A missing value, or one that is no object, becomes an empty object, so a test then fails on its
// expected keys instead of dereferencing an empty optional.
QJsonObject storedObject(const MemoryPreferences& preferences)
{
    return StoredJson::read(preferences, CleanupHistoryStore::storageKey).value_or(QJsonValue()).toObject();
}

// Gives each test its own store on empty preferences, with a count of the changed signals.
class CleanupHistoryStoreTest : public ::testing::Test {
protected:
    CleanupHistoryStoreTest()
    {
        // Connected once the store is built, so notifications counts what the test itself records
        // and nothing from loading.
        QObject::connect(&store, &CleanupHistoryStore::changed, [this] { ++notifications; });
    }

    // Must stay declared before store: members are built in this order and destroyed in reverse,
    // so the preferences outlive the store that uses them.
    MemoryPreferences preferences;
    CleanupHistoryStore store{preferences};
    int notifications = 0;
};

} // namespace

// The total starts at 0, while the last date and sizes start empty, so that "never happened"
// differs from "found nothing". Building a store on empty preferences must not write a value
// either.
TEST_F(CleanupHistoryStoreTest, StartsEmpty)
{
    EXPECT_EQ(store.lastCleanDate(), std::nullopt);
    EXPECT_EQ(store.lastReclaimedBytes(), std::nullopt);
    EXPECT_EQ(store.totalReclaimedBytes(), 0);
    EXPECT_EQ(store.lastScanDate(), std::nullopt);
    EXPECT_EQ(store.lastCleanableBytes(), std::nullopt);
    EXPECT_TRUE(store.storageSnapshots().isEmpty());
    EXPECT_TRUE(store.events().isEmpty());
    EXPECT_FALSE(preferences.contains(CleanupHistoryStore::storageKey));
}

// A scan that found 0 bytes is still a scan: the optional holds 0 instead of being empty, and the
// scan adds no event.
TEST_F(CleanupHistoryStoreTest, RecordsScansIncludingEmptyOnes)
{
    store.recordScan(0, start);

    EXPECT_EQ(store.lastScanDate(), start);
    EXPECT_EQ(store.lastCleanableBytes(), 0);
    EXPECT_TRUE(store.events().isEmpty());
    // A missing key would give an undefined value, which does not equal 0, so this also proves
    // that the key was written.
    EXPECT_EQ(storedObject(preferences).value("lastCleanableBytes"), QJsonValue(0));
    // The date and the size change together but are announced once.
    EXPECT_EQ(notifications, 1);
}

// Mixes successes, a failure and a skip, with one category twice, to show what each adds to the
// event.
TEST_F(CleanupHistoryStoreTest, RecordsACleanupWithItsSuccessfulCategoriesInOrder)
{
    store.recordCleanup(summaryOf({
                            result(CleanCategory::heavyFiles, CleanupItemStatus::success(), 600),
                            result(CleanCategory::safeCache, CleanupItemStatus::failure("no"), 0),
                            result(CleanCategory::oldInstallers, CleanupItemStatus::success(), 0),
                            result(CleanCategory::oldDownloads, CleanupItemStatus::skipped("gone"), 0),
                            result(CleanCategory::heavyFiles, CleanupItemStatus::success(), 400),
                        }),
                        start);

    EXPECT_EQ(store.lastCleanDate(), start);
    EXPECT_EQ(store.lastReclaimedBytes(), 1000);
    EXPECT_EQ(store.totalReclaimedBytes(), 1000);
    // Stops the test here if there is no event, because indexing an empty list below would be out
    // of range.
    ASSERT_EQ(store.events().size(), 1);
    // Three items succeeded, the one of 0 bytes included, and 600 + 0 + 400 gives 1000. Heavy
    // Files is named once, and after Old Installers although its result came first, so the order
    // is not that of the results. The failed and skipped categories are left out.
    EXPECT_EQ(
        store.events()[0],
        (CleanupEvent{start, 1000, 3, QStringList{QStringLiteral("Old Installers"), QStringLiteral("Heavy Files")}}));
}

// One cleanup that frees 50 bytes sets the state; three that free nothing follow on later days. If
// one of them were recorded, the last clean date, the event count or the stored value would show
// it.
TEST_F(CleanupHistoryStoreTest, ACleanupThatFreedNothingLeavesTheHistoryAlone)
{
    store.recordCleanup(summaryOf({result(CleanCategory::oldDownloads, CleanupItemStatus::success(), 50)}), start);
    // The value exists because the cleanup above wrote it; without that the dereference would be
    // invalid.
    const QJsonValue stored = *preferences.json(CleanupHistoryStore::storageKey);

    store.recordCleanup(summaryOf({result(CleanCategory::heavyFiles, CleanupItemStatus::failure("x"), 0),
                                   result(CleanCategory::heavyFiles, CleanupItemStatus::skipped("y"), 0)}),
                        start.addDays(1));
    // Success alone is not enough: this item succeeded but freed 0 bytes.
    store.recordCleanup(summaryOf({result(CleanCategory::heavyFiles, CleanupItemStatus::success(), 0)}),
                        start.addDays(2));
    store.recordCleanup(summaryOf({}), start.addDays(3));

    EXPECT_EQ(store.lastCleanDate(), start);
    EXPECT_EQ(store.lastReclaimedBytes(), 50);
    EXPECT_EQ(store.events().size(), 1);
    EXPECT_EQ(*preferences.json(CleanupHistoryStore::storageKey), stored);
    EXPECT_EQ(notifications, 1);
}

// Of the three moves only the first counts: the second freed 0 bytes and the third moved 0 items,
// though it reports 10 bytes. The total is 50 + 700 = 750, while the last clean date and size
// still describe the cleanup.
TEST_F(CleanupHistoryStoreTest, ManualMovesCountTowardTheTotalOnly)
{
    store.recordCleanup(summaryOf({result(CleanCategory::oldDownloads, CleanupItemStatus::success(), 50)}), start);

    store.recordManualTrash(700, 2, QStringLiteral("Large Files"), start.addSecs(60));
    store.recordManualTrash(0, 1, QStringLiteral("Apps"), start.addSecs(120));
    store.recordManualTrash(10, 0, QStringLiteral("Apps"), start.addSecs(180));

    EXPECT_EQ(store.totalReclaimedBytes(), 750);
    EXPECT_EQ(store.lastCleanDate(), start);
    EXPECT_EQ(store.lastReclaimedBytes(), 50);
    ASSERT_EQ(store.events().size(), 2);
    // The manual move comes first, as the newest event, and carries the given source name as its
    // one category.
    EXPECT_EQ(store.events()[0], (CleanupEvent{start.addSecs(60), 700, 2, QStringList{QStringLiteral("Large Files")}}));
    EXPECT_EQ(notifications, 2);
}

// Each event frees a different number of bytes, 1 to 101, so the sizes tell which ones remain.
TEST_F(CleanupHistoryStoreTest, KeepsTheNewestHundredEvents)
{
    for (int i = 0; i < 101; ++i)
        store.recordManualTrash(i + 1, 1, QStringLiteral("Apps"), start.addSecs(i));

    ASSERT_EQ(store.events().size(), 100);
    EXPECT_EQ(store.events().first().bytesFreed, 101);
    // The event of 1 byte was the oldest and fell out.
    EXPECT_EQ(store.events().last().bytesFreed, 2);
    // The total is 5151, with the dropped event's byte still in it: it is kept apart from the list
    // and not summed from it.
    EXPECT_EQ(store.totalReclaimedBytes(), 101 * 102 / 2);
}

// A reading is added when free space differs from the last reading by at least 33,554,432 bytes,
// or when 600 seconds have passed since it. The calls test both limits from either side.
TEST_F(CleanupHistoryStoreTest, AddsAReadingWhenFreeSpaceMovedOrTimePassed)
{
    const qint64 free = 50'000'000'000;
    store.recordStorageSnapshot(free, start);
    // One byte under the limit and one second too early, so neither this reading nor the next,
    // which moves the other way, is added.
    store.recordStorageSnapshot(free + 33'554'431, start.addSecs(599));
    store.recordStorageSnapshot(free - 33'554'431, start.addSecs(599));
    ASSERT_EQ(store.storageSnapshots().size(), 1);

    // Exactly the limit in bytes, so 10 seconds are enough.
    store.recordStorageSnapshot(free - 33'554'432, start.addSecs(10));
    // Unchanged in size, but 610 - 10 = 600 seconds after the last reading, which meets the time
    // limit exactly.
    store.recordStorageSnapshot(free - 33'554'432, start.addSecs(610));
    store.recordStorageSnapshot(free, start.addSecs(5)); // an earlier date, but a large move
    // Earlier and unchanged: the last reading came from a clock that was
    // ahead, and is stale (else the history stops until the clock gets there).
    store.recordStorageSnapshot(free, start.addSecs(4));
    // Same date and size as the last reading: no time has passed and nothing has moved, so the
    // list stays at five.
    store.recordStorageSnapshot(free, start.addSecs(4));

    // Readings stay in the order they were recorded, even where a later one has an earlier date.
    EXPECT_EQ(store.storageSnapshots(), (QList<StorageSnapshot>{{start, free},
                                                                {start.addSecs(10), free - 33'554'432},
                                                                {start.addSecs(610), free - 33'554'432},
                                                                {start.addSecs(5), free},
                                                                {start.addSecs(4), free}}));
    EXPECT_EQ(notifications, 5);
}

// The sizes differ by one byte, far too little to count as a move, so it is the 600 seconds
// between readings that let each one in. The 37th pushes out the first, of 1000 bytes.
TEST_F(CleanupHistoryStoreTest, KeepsTheLatestThirtySixReadings)
{
    for (int i = 0; i < 37; ++i)
        store.recordStorageSnapshot(1000 + i, start.addSecs(600 * i));

    ASSERT_EQ(store.storageSnapshots().size(), 36);
    EXPECT_EQ(store.storageSnapshots().first().freeBytes, 1001);
    EXPECT_EQ(store.storageSnapshots().last().freeBytes, 1036);
}

// Uses values that a careless conversion would spoil: a count beyond 2^53, where a double can no
// longer hold each whole number, and a date with a fraction of a second.
TEST_F(CleanupHistoryStoreTest, StoresEveryValueAndReadsItBack)
{
    store.recordScan(123, start);
    store.recordCleanup(
        summaryOf({result(CleanCategory::safeCache, CleanupItemStatus::success(), 9'000'000'000'000'000'001)}),
        QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 250), Qt::UTC));
    store.recordStorageSnapshot(42, start);

    const QJsonObject stored = storedObject(preferences);
    // Dates are stored as seconds since the start of 2001 in UTC, so 1 second and 250 milliseconds
    // after it is 1.25.
    EXPECT_EQ(stored.value("lastCleanDate").toDouble(), 1.25);
    EXPECT_EQ(stored.value("totalReclaimedBytes").toInteger(), 9'000'000'000'000'000'001);
    // QJsonObject returns its keys sorted, hence the alphabetical list.
    EXPECT_EQ(stored.value("events").toArray().first().toObject().keys(),
              (QStringList{"bytesFreed", "categories", "date", "itemCount"}));

    // Built on the same preferences, so it can only know what the first store wrote.
    const CleanupHistoryStore reloaded(preferences);
    EXPECT_EQ(reloaded.lastScanDate(), store.lastScanDate());
    EXPECT_EQ(reloaded.lastCleanableBytes(), 123);
    EXPECT_EQ(reloaded.lastCleanDate(), store.lastCleanDate());
    EXPECT_EQ(reloaded.lastReclaimedBytes(), 9'000'000'000'000'000'001);
    EXPECT_EQ(reloaded.totalReclaimedBytes(), 9'000'000'000'000'000'001);
    EXPECT_EQ(reloaded.storageSnapshots(), store.storageSnapshots());
    EXPECT_EQ(reloaded.events(), store.events());
}

// The total and both lists are written even when they are 0 or empty; the last dates and sizes
// appear only once they are set.
TEST_F(CleanupHistoryStoreTest, OmitsUnsetValues)
{
    store.recordStorageSnapshot(42, start);

    EXPECT_EQ(storedObject(preferences).keys(), (QStringList{"events", "storageSnapshots", "totalReclaimedBytes"}));
}

// What does not decode is kept as it was found and written back unchanged
// by a change that does not touch it, while the rest loads.
TEST(CleanupHistoryLoading, WhatDoesNotDecodeIsKeptWhileTheRestLoads)
{
    // Twenty events, newest first, each one second older than the one before.
    QJsonArray events;
    for (int i = 0; i < 20; ++i)
        events.append(CleanupEvent{start.addSecs(-i), 1000, 1, {QStringLiteral("Apps")}}.toJson());
    // Works on a copy, since taking an object out of the array does not link back to it; the
    // changed event has to be put back at index 3.
    QJsonObject badEvent = events[3].toObject();
    badEvent.insert("bytesFreed", "1000");
    events[3] = badEvent;
    const struct {
        const char* name;
        QJsonObject stored;
        // 0 where the stored total cannot be read: 1e308 does not fit in a qint64 and 5.5 is not
        // whole.
        qint64 total;
        // 19 where the list of twenty holds the damaged event, 0 where there is no list to read.
        int events;
    } cases[] = {
        {"an event with a text for a number",
         QJsonObject{{"totalReclaimedBytes", 20'000}, {"storageSnapshots", QJsonArray()}, {"events", events}}, 20'000,
         19},
        {"a total too large",
         QJsonObject{{"totalReclaimedBytes", 1e308}, {"storageSnapshots", QJsonArray()}, {"events", events}}, 0, 19},
        {"a total with a fraction", QJsonObject{{"totalReclaimedBytes", 5.5}, {"events", events}}, 0, 19},
        {"a date of text", QJsonObject{{"totalReclaimedBytes", 5}, {"lastScanDate", "yesterday"}}, 5, 0},
        {"events not a list", QJsonObject{{"totalReclaimedBytes", 5}, {"events", QJsonObject()}}, 5, 0},
        {"keys not known here",
         QJsonObject{{"totalReclaimedBytes", 5}, {"events", events}, {"newer", QJsonArray{1, 2}}}, 5, 19},
        {"required ones missing", QJsonObject{{"events", events}}, 0, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferences preferences;
        // Planted as bytes, the older form, so that the check after loading can see the value
        // turned into plain JSON.
        const QByteArray stored = QJsonDocument(c.stored).toJson(QJsonDocument::Compact);
        preferences.setData(CleanupHistoryStore::storageKey, stored);
        CleanupHistoryStore store(preferences);
        EXPECT_EQ(store.totalReclaimedBytes(), c.total);
        EXPECT_EQ(store.events().size(), c.events);
        // Holds for each row, also for the one that stores "yesterday" as the date.
        EXPECT_EQ(store.lastScanDate(), std::nullopt);
        EXPECT_EQ(preferences.json(CleanupHistoryStore::storageKey), QJsonValue(c.stored))
            << "loading writes it as plain JSON, as it was stored";

        // A free-space reading (as every launch makes) leaves the rest as stored.
        store.recordStorageSnapshot(1, start);
        QJsonObject after = storedObject(preferences);
        // No row stores a reading, so the one just recorded is alone in the list. It is taken out
        // of both sides before the rest is compared.
        EXPECT_EQ(after.value("storageSnapshots").toArray().size(), 1);
        after.remove("storageSnapshots");
        QJsonObject expected = c.stored;
        expected.remove("storageSnapshots");
        // Saving fills in a required key that was missing, here the total and below the events.
        // One that is present but unreadable, such as 5.5, is left as it was.
        if (!expected.contains("totalReclaimedBytes"))
            expected.insert("totalReclaimedBytes", 0);
        if (!expected.contains("events"))
            expected.insert("events", QJsonArray());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(preferences.values().size(), 1) << "nothing kept aside";
        // The damaged event is still in the stored list, so a new store again reads 19 of 20.
        EXPECT_EQ(CleanupHistoryStore(preferences).events().size(), c.events);
    }
}

// A change that replaces what did not decode keeps the stored value aside
// first: the total that cannot be read, the events that are not a list.
TEST(CleanupHistoryLoading, AChangeOverWhatDidNotDecodeKeepsTheStoredValueAside)
{
    // The total does not fit in a qint64 and the events are an object, so a manual move has to
    // replace both.
    const QByteArray stored = R"({"totalReclaimedBytes":1e308,"events":{"newer":true},"storageSnapshots":[]})";
    MemoryPreferences preferences;
    preferences.setData(CleanupHistoryStore::storageKey, stored);
    CleanupHistoryStore store(preferences);
    store.recordManualTrash(5, 1, QStringLiteral("Apps"), start);
    // By now the stored value decodes, so this second change must not keep another copy aside.
    store.recordManualTrash(7, 1, QStringLiteral("Apps"), start.addSecs(1));
    // Counting starts from 0 because the old total could not be read: 5 + 7 = 12.
    EXPECT_EQ(store.totalReclaimedBytes(), 12);
    EXPECT_EQ(store.events().size(), 2);
    // Kept as it was stored, in the plain form the load wrote it in.
    QList<PreferenceValue> kept;
    // The copy is found by the start of its key, as the test does not know how the key ends.
    for (auto it = preferences.values().cbegin(); it != preferences.values().cend(); ++it) {
        if (it.key().startsWith(CleanupHistoryStore::storageKey + QStringLiteral(".unreadable-")))
            kept << it.value();
    }
    EXPECT_EQ(kept, QList<PreferenceValue>{QJsonValue(QJsonDocument::fromJson(stored).object())});
}

// A value that is no JSON object (or not of the data type) gives an empty
// history and is kept aside before the first save replaces it.
TEST(CleanupHistoryLoading, AValueThatDoesNotDecodeAsAWholeIsKeptAside)
{
    // Among them a list where an object is expected and an object cut off before its end.
    const QByteArray cases[] = {R"([1,2])", R"({"totalReclaimedBytes":5,)", ""};
    for (const QByteArray& stored : cases) {
        SCOPED_TRACE(stored.constData());
        MemoryPreferences preferences;
        preferences.setData(CleanupHistoryStore::storageKey, stored);
        CleanupHistoryStore store(preferences);
        EXPECT_EQ(store.totalReclaimedBytes(), 0);
        // Loading alone leaves such a value untouched; only a save replaces it.
        EXPECT_EQ(preferences.data(CleanupHistoryStore::storageKey), stored);
        store.recordStorageSnapshot(1, start);
        // One second is too soon, but the size moves by nearly 2,000,000,000 bytes, so this is a
        // second save. Two values then mean the history and a single copy.
        store.recordStorageSnapshot(2'000'000'000, start.addSecs(1));
        EXPECT_EQ(preferences.values().size(), 2);
        bool kept = false;
        // Looks for the planted bytes, unchanged, under a key other than the history's own.
        for (auto it = preferences.values().cbegin(); it != preferences.values().cend(); ++it)
            kept = kept || (it.key() != CleanupHistoryStore::storageKey && it.value() == PreferenceValue(stored));
        EXPECT_TRUE(kept);
    }
    // A list of strings in place of JSON is treated alike: empty history, then the old value kept
    // beside the new one.
    MemoryPreferences wrongType;
    wrongType.setStringArray(CleanupHistoryStore::storageKey, {QStringLiteral("x")});
    CleanupHistoryStore store(wrongType);
    EXPECT_EQ(store.totalReclaimedBytes(), 0);
    store.recordScan(1, start);
    EXPECT_EQ(wrongType.values().size(), 2);
}

// Two running copies each record: the join keeps both copies' events and
// readings in date order, grows the total by both, and takes the later scan.
TEST(CleanupHistoryMerge, KeepsWhatBothCopiesRecorded)
{
    // The state both copies start from: one event of 100 bytes and one reading.
    MemoryPreferences common;
    CleanupHistoryStore base(common);
    base.recordManualTrash(100, 1, QStringLiteral("Apps"), start);
    base.recordStorageSnapshot(10, start);
    // The value before the change in the older form: either form joins.
    const QByteArray baseValue =
        QJsonDocument(common.json(CleanupHistoryStore::storageKey)->toObject()).toJson(QJsonDocument::Compact);

    // Each copy gets preferences of its own with the common values, so neither store sees what the
    // other records.
    MemoryPreferences one(common.values());
    CleanupHistoryStore mine(one);
    mine.recordManualTrash(5, 1, QStringLiteral("Large Files"), start.addSecs(60));
    mine.recordScan(50, start.addSecs(30));
    // 700 seconds after the common reading, past the 600 needed to add one of nearly the same
    // size; the 650 of the other copy is past it too.
    mine.recordStorageSnapshot(20, start.addSecs(700));
    MemoryPreferences two(common.values());
    CleanupHistoryStore theirs(two);
    theirs.recordManualTrash(7, 1, QStringLiteral("Apps"), start.addSecs(120));
    theirs.recordScan(70, start.addSecs(90));
    theirs.recordStorageSnapshot(30, start.addSecs(650));

    // The order of the arguments matters: the value before, then this copy's, then the other's.
    const auto joined =
        CleanupHistoryStore::merge(PreferenceValue(baseValue), one.json(CleanupHistoryStore::storageKey).value(),
                                   two.json(CleanupHistoryStore::storageKey).value());
    ASSERT_TRUE(joined);
    EXPECT_TRUE(std::holds_alternative<QJsonValue>(*joined)) << "the plain form";
    MemoryPreferences result;
    result.setRaw(CleanupHistoryStore::storageKey, *joined);
    const CleanupHistoryStore both(result);
    // Each copy adds only its own growth to the common 100: 5 from one and 7 from the other.
    // Adding the totals 105 and 107 would count the 100 twice.
    EXPECT_EQ(both.totalReclaimedBytes(), 112);
    QList<qint64> freed;
    for (const CleanupEvent& event : both.events())
        freed << event.bytesFreed;
    // Newest first, at 120, 60 and 0 seconds, with the common event once.
    EXPECT_EQ(freed, (QList<qint64>{7, 5, 100}));
    QList<qint64> readings;
    for (const StorageSnapshot& snapshot : both.storageSnapshots())
        readings << snapshot.freeBytes;
    // Oldest first: the other copy's reading at 650 seconds goes before this copy's at 700.
    EXPECT_EQ(readings, (QList<qint64>{10, 30, 20}));
    EXPECT_EQ(both.lastCleanableBytes(), 70) << "the later scan";
    EXPECT_EQ(both.lastScanDate(), start.addSecs(90));
}

// A null date and missing keys both read as unset, the missing events as an empty list, and fields
// not known here do not stop the rest from loading.
TEST(CleanupHistoryLoading, OptionalValuesMayBeMissingOrNull)
{
    MemoryPreferences preferences;
    preferences.setData(CleanupHistoryStore::storageKey,
                        R"({"totalReclaimedBytes":77,"storageSnapshots":[{"date":0,"freeBytes":9,"extra":true}],
                            "lastCleanDate":null,"lastScanDate":60,"unknown":"ignored"})");

    const CleanupHistoryStore store(preferences);

    EXPECT_EQ(store.totalReclaimedBytes(), 77);
    EXPECT_EQ(store.lastCleanDate(), std::nullopt);
    // 60 seconds after the start of 2001, which is one minute past midnight; the reading's date of
    // 0 is midnight itself.
    EXPECT_EQ(store.lastScanDate(), QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
    EXPECT_TRUE(store.events().isEmpty());
    EXPECT_EQ(store.storageSnapshots(),
              QList<StorageSnapshot>{(StorageSnapshot{QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), 9})});
}

// However long the stored lists are, the store reads the newest 100 events
// and the latest 36 readings, and writes the history back cut at once; what
// lies beyond is not read (a bad element there spoils nothing).
TEST(CleanupHistoryLoading, LongerStoredListsAreCutOnReading)
{
    // Lists just over the limits of 100 and 36, and others far over them.
    const struct {
        int events;
        int snapshots;
    } cases[] = {{120, 50}, {100'000, 40}, {101, 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        QJsonArray events;
        // Event i is i seconds older than the first and frees i + 1 bytes, so the hundred that are
        // kept free 1 to 100.
        for (int i = 0; i < c.events; ++i)
            events.append(CleanupEvent{start.addSecs(-i), i + 1, 1, {QStringLiteral("Apps")}}.toJson());
        // Events are cut at the end, so the bad element goes last; readings are cut at the front,
        // so theirs goes first.
        events.append(QStringLiteral("not an event"));
        QJsonArray snapshots;
        snapshots.append(QStringLiteral("not a reading"));
        for (int i = 0; i < c.snapshots; ++i)
            snapshots.append(StorageSnapshot{start.addSecs(i), i}.toJson());
        const QJsonObject object{{"totalReclaimedBytes", 120}, {"storageSnapshots", snapshots}, {"events", events}};
        MemoryPreferences preferences;
        preferences.setData(CleanupHistoryStore::storageKey, QJsonDocument(object).toJson());

        CleanupHistoryStore store(preferences);
        ASSERT_EQ(store.events().size(), 100);
        EXPECT_EQ(store.events().first().bytesFreed, 1) << "the newest first";
        EXPECT_EQ(store.events().last().bytesFreed, 100);
        ASSERT_EQ(store.storageSnapshots().size(), 36);
        EXPECT_EQ(store.storageSnapshots().last().freeBytes, c.snapshots - 1) << "the latest last";
        // The stored total is taken as it is, not worked out again from the events that are left.
        EXPECT_EQ(store.totalReclaimedBytes(), 120);

        // Nothing has been recorded yet, so it was loading that wrote the shorter lists.
        const QJsonObject stored = storedObject(preferences);
        EXPECT_EQ(stored.value("events").toArray().size(), 100);
        EXPECT_EQ(stored.value("storageSnapshots").toArray().size(), 36);
        EXPECT_EQ(CleanupHistoryStore(preferences).events(), store.events());

        // Another event on a full list pushes out the oldest, so the count stays at 100.
        store.recordManualTrash(5, 1, QStringLiteral("Apps"), start.addSecs(1));
        EXPECT_EQ(store.events().size(), 100);
        EXPECT_EQ(store.events().first().bytesFreed, 5);
    }
}

// Lists within the bounds are taken as stored: the value is written back as
// it was stored (in the plain form), not sorted or cut.
TEST(CleanupHistoryLoading, ListsWithinTheBoundsAreNotWrittenBack)
{
    // Exactly 100 events, with the oldest first. That is the reverse of the usual order, so
    // sorting them would show.
    QJsonArray events;
    for (int i = 0; i < 100; ++i)
        events.append(CleanupEvent{start.addSecs(i), 1, 1, {}}.toJson());
    const QByteArray json =
        QJsonDocument(QJsonObject{{"totalReclaimedBytes", 100}, {"storageSnapshots", QJsonArray()}, {"events", events}})
            .toJson();
    MemoryPreferences preferences;
    preferences.setData(CleanupHistoryStore::storageKey, json);
    const CleanupHistoryStore store(preferences);
    EXPECT_EQ(store.events().size(), 100);
    EXPECT_EQ(store.events().first().id_, start) << "not sorted";
    EXPECT_EQ(preferences.json(CleanupHistoryStore::storageKey), QJsonValue(QJsonDocument::fromJson(json).object()));
}

// Fields a newer version added to an event or a reading stay with it when
// this version records something and saves the history.
TEST(CleanupHistoryLoading, FieldsANewerVersionAddedToEventsAndReadingsStay)
{
    // Starts from the JSON this version writes and adds one field to it, so the comparison at the
    // end covers the known fields as well.
    QJsonObject event = CleanupEvent{start, 5, 1, {QStringLiteral("Apps")}}.toJson();
    event.insert("undoable", true);
    QJsonObject reading = StorageSnapshot{start, 9}.toJson();
    reading.insert("volume", "data");
    MemoryPreferences preferences;
    preferences.setJson(CleanupHistoryStore::storageKey,
                        QJsonObject{{"events", QJsonArray{event}}, {"storageSnapshots", QJsonArray{reading}}});
    CleanupHistoryStore store(preferences);
    store.recordManualTrash(7, 1, QStringLiteral("Large Files"), start.addSecs(60));
    // Only 60 seconds later, but the large move in size gets it recorded.
    store.recordStorageSnapshot(2'000'000'000, start.addSecs(60));

    const QJsonObject stored = storedObject(preferences);
    const QJsonArray events = stored.value("events").toArray();
    ASSERT_EQ(events.size(), 2);
    // New events go first, which moves the old one to index 1, while new readings go last and
    // leave the old one at index 0.
    EXPECT_EQ(events.at(1).toObject(), event);
    const QJsonArray readings = stored.value("storageSnapshots").toArray();
    ASSERT_EQ(readings.size(), 2);
    EXPECT_EQ(readings.at(0).toObject(), reading);
}
