/*
 * Keeps the cleanup history in memory and mirrors it to one JSON value in the preferences. The
 * constructor decodes that value into the record; each recording method then marks the fields it
 * sets with touch, changes the record and calls commit, which saves and signals. Fields that did
 * not decode are left alone by save until touch claims them, so touch has to run before the save.
 * The merge function works apart from the record, on three stored values: the common base, this
 * copy's and the other copy's.
 */
#include "CleanupHistoryStore.h"

#include "engine/models/CleanCategory.h"
#include "engine/util/SaturatingMath.h"
#include "engine/util/StoredJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

const QString lastCleanDateKey = QStringLiteral("lastCleanDate");
const QString lastReclaimedBytesKey = QStringLiteral("lastReclaimedBytes");
const QString totalReclaimedBytesKey = QStringLiteral("totalReclaimedBytes");
const QString lastScanDateKey = QStringLiteral("lastScanDate");
const QString lastCleanableBytesKey = QStringLiteral("lastCleanableBytes");
const QString storageSnapshotsKey = QStringLiteral("storageSnapshots");
const QString eventsKey = QStringLiteral("events");

// |a − b| without overflow.
quint64 distance(qint64 a, qint64 b)
{
    // The larger value comes first, and unsigned subtraction wraps, so the result is right even
    // where a signed one would overflow: the largest qint64 and -1 give 2^63.
    return a > b ? quint64(a) - quint64(b) : quint64(b) - quint64(a);
}

} // namespace

CleanupHistoryStore::CleanupHistoryStore(Preferences& defaults, QObject* parent) : QObject(parent), defaults_(defaults)
{
    // Registered before the early return below, so the merge is in place even when nothing is
    // stored yet.
    defaults_.setMerge(storageKey, &CleanupHistoryStore::merge);
    if (!defaults_.contains(storageKey))
        return;
    const std::optional<QJsonValue> stored = StoredJson::read(defaults_, storageKey);
    bool cut = false;
    if (std::optional<History> history = stored ? decode(*stored, cut) : std::nullopt) {
        record = std::move(*history);
        // A stored list longer than the store keeps is written back cut, so
        // the next launch reads no more than it keeps; the older form (JSON
        // text in a data value) is written in the plain one.
        if (cut)
            save();
        else if (!defaults_.json(storageKey))
            defaults_.setJson(storageKey, *stored);
    } else {
        // Something of another type (or unreadable) is kept before it goes.
        keepStoredAside = true;
    }
}

void CleanupHistoryStore::recordScan(qint64 cleanableBytes, const QDateTime& date)
{
    // Without touch, a field that did not decode at load would stay in unreadableFields and save
    // would skip the new value.
    touch(lastScanDateKey);
    touch(lastCleanableBytesKey);
    record.lastScanDate = date;
    record.lastCleanableBytes = cleanableBytes;
    commit();
}

void CleanupHistoryStore::recordCleanup(const CleanupSummary& summary, const QDateTime& date)
{
    const qint64 freed = summary.totalBytesFreed();
    if (freed < 1)
        return;
    touch(lastCleanDateKey);
    touch(lastReclaimedBytesKey);
    touch(totalReclaimedBytesKey);
    record.lastCleanDate = date;
    record.lastReclaimedBytes = freed;
    // The sum saturates instead of wrapping, so a huge total cannot turn negative.
    record.totalReclaimedBytes = SaturatingMath::add(record.totalReclaimedBytes, freed);

    // Collected as a set first, then listed by walking allCases: a category with several
    // successful items appears once, and the order does not depend on that of the results.
    QSet<CleanCategory> succeeded;
    for (const ItemCleanupResult& result : summary.results) {
        if (result.status.isSuccess())
            succeeded.insert(result.item.category());
    }
    QStringList categories;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (succeeded.contains(category))
            categories.append(category.rawValue());
    }
    addEvent({date, freed, summary.successfulCount(), categories});
    commit();
}

void CleanupHistoryStore::recordManualTrash(qint64 bytes, qint64 itemCount, const QString& source,
                                            const QDateTime& date)
{
    if (bytes < 1 || itemCount < 1)
        return;
    // A total that did not decode reads as 0, so after this touch it counts up from these bytes.
    // The last cleanup's date and bytes stay as they are, since a manual move is not a cleanup.
    touch(totalReclaimedBytesKey);
    record.totalReclaimedBytes = SaturatingMath::add(record.totalReclaimedBytes, bytes);
    addEvent({date, bytes, itemCount, QStringList{source}});
    commit();
}

void CleanupHistoryStore::recordStorageSnapshot(qint64 freeBytes, const QDateTime& date)
{
    const QList<StorageSnapshot>& snapshots = record.storageSnapshots.values();
    if (!snapshots.isEmpty()) {
        const StorageSnapshot& last = snapshots.last();
        // Either direction counts. From 100,000,000 to 70,000,000 free bytes is a move of
        // 30,000,000, below the limit, so that reading is dropped after 300 seconds but kept after
        // 600.
        const bool movedEnough = distance(last.freeBytes, freeBytes) >= quint64(snapshotChangeBytes);
        const qint64 sinceLast = last.id_.msecsTo(date);
        const bool longEnough = sinceLast >= snapshotIntervalSeconds * 1000;
        // A last reading dated after this one came from a clock that was
        // ahead: stale, like one that is too old.
        const bool fromLater = sinceLast < 0;
        if (!movedEnough && !longEnough && !fromLater)
            return;
    }
    touch(storageSnapshotsKey);
    record.storageSnapshots.append({date, freeBytes});
    // Readings are appended, so the oldest are at the front and a 37th pushes out the first.
    record.storageSnapshots.keep(maximumSnapshots, StoredJson::Keep::last);
    commit();
}

void CleanupHistoryStore::save()
{
    // Has to happen before setJson below overwrites the value. The flag is cleared so that later
    // saves do not put aside what this store wrote itself.
    if (keepStoredAside) {
        defaults_.keepAside(storageKey);
        keepStoredAside = false;
    }
    // Building on the object as it was loaded carries along keys that are not handled here.
    QJsonObject object = record.stored;
    // A field that did not decode stays as it was found.
    const auto put = [&](const QString& key, const std::optional<QJsonValue>& value) {
        if (record.unreadableFields.contains(key))
            return;
        if (value)
            object.insert(key, *value);
        else
            object.remove(key);
    };
    const auto date = [](const std::optional<QDateTime>& value) -> std::optional<QJsonValue> {
        return value ? std::optional<QJsonValue>(StoredJson::fromDate(*value)) : std::nullopt;
    };
    const auto number = [](const std::optional<qint64>& value) -> std::optional<QJsonValue> {
        return value ? std::optional<QJsonValue>(QJsonValue(*value)) : std::nullopt;
    };
    put(totalReclaimedBytesKey, QJsonValue(record.totalReclaimedBytes));
    put(storageSnapshotsKey, QJsonValue(record.storageSnapshots.toJson()));
    put(eventsKey, QJsonValue(record.events.toJson()));
    put(lastCleanDateKey, date(record.lastCleanDate));
    put(lastReclaimedBytesKey, number(record.lastReclaimedBytes));
    put(lastScanDateKey, date(record.lastScanDate));
    put(lastCleanableBytesKey, number(record.lastCleanableBytes));
    // The next save starts from this object, so it has to match what was just written.
    record.stored = object;
    defaults_.setJson(storageKey, object);
}

// Every field may be missing or null (unset; no events, no readings, a
// total of 0). Only the newest maximumEvents events and maximumSnapshots
// readings are read.
std::optional<CleanupHistoryStore::History> CleanupHistoryStore::decode(const QJsonValue& stored, bool& cut)
{
    if (!stored.isObject())
        return std::nullopt;
    History history;
    history.stored = stored.toObject();
    const QJsonObject& object = history.stored;
    // A missing or null field keeps the default of History and is not marked. One that is present
    // but fails to decode also keeps the default, but its key is noted so that save leaves the
    // stored form in place.
    const auto read = [&](const QString& key, auto decode, auto& out) {
        if (StoredJson::isUnset(object, key))
            return;
        if (auto value = decode(object.value(key)))
            out = std::move(*value);
        else
            history.unreadableFields.insert(key);
    };
    read(lastCleanDateKey, StoredJson::toDate, history.lastCleanDate);
    read(lastReclaimedBytesKey, StoredJson::toWholeNumber, history.lastReclaimedBytes);
    read(totalReclaimedBytesKey, StoredJson::toWholeNumber, history.totalReclaimedBytes);
    read(lastScanDateKey, StoredJson::toDate, history.lastScanDate);
    read(lastCleanableBytesKey, StoredJson::toWholeNumber, history.lastCleanableBytes);
    read(
        storageSnapshotsKey,
        [&cut](const QJsonValue& value) {
            return StoredEntries<StorageSnapshot>::read(value, maximumSnapshots, StoredJson::Keep::last, &cut);
        },
        history.storageSnapshots);
    // Events are stored newest first, so the front of the list is kept, while readings keep their
    // end. Both lambdas share the one cut flag, so either list being too long leads to a rewrite
    // at load.
    read(
        eventsKey,
        [&cut](const QJsonValue& value) {
            return StoredEntries<CleanupEvent>::read(value, maximumEvents, StoredJson::Keep::first, &cut);
        },
        history.events);
    return history;
}

// Leaves saving to the caller, so the event and the total reach the preferences in a single write.
void CleanupHistoryStore::addEvent(CleanupEvent event)
{
    touch(eventsKey);
    record.events.prepend(std::move(event));
    record.events.keep(maximumEvents, StoredJson::Keep::first);
}

void CleanupHistoryStore::touch(const QString& key)
{
    // remove is true only if the field was marked unreadable. Its old content is about to be
    // replaced, so the next save first keeps the stored value aside; for other fields this does
    // nothing.
    if (record.unreadableFields.remove(key))
        keepStoredAside = true;
}

void CleanupHistoryStore::commit()
{
    // Saved before the signal, so a directly connected slot that reads the preferences finds the
    // new history.
    save();
    emit changed();
}

namespace {

// `theirs` with the elements of `mine` that `base` does not have, ordered by
// their "date" (newest first or oldest first) and cut to `limit` at the end
// that is kept. An element whose date does not read counts as the oldest.
QJsonArray joinedList(const QJsonValue& base, const QJsonValue& mine, const QJsonValue& theirs, bool newestFirst,
                      qsizetype limit)
{
    const QJsonArray before = base.toArray();
    QJsonArray joined = theirs.toArray();
    for (const QJsonValue& element : mine.toArray()) {
        // An element that was in the base but is gone from theirs is not brought back; one that
        // both copies hold is not doubled.
        if (!before.contains(element) && !joined.contains(element))
            joined.append(element);
    }
    QList<QJsonValue> elements(joined.begin(), joined.end());
    const auto dateOf = [](const QJsonValue& element) {
        return StoredJson::toDate(element.toObject().value(QStringLiteral("date")));
    };
    // The sort is stable and their elements come first, so on equal dates theirs stay ahead of
    // this copy's.
    std::stable_sort(elements.begin(), elements.end(), [&](const QJsonValue& a, const QJsonValue& b) {
        const auto one = dateOf(a);
        const auto two = dateOf(b);
        // Unreadable dates last when newest first, first otherwise.
        if (!one || !two)
            return newestFirst ? one && !two : !one && two;
        return newestFirst ? *one > *two : *one < *two;
    });
    // The oldest go in both cases: they are at the end when newest come first, otherwise at the
    // front. With a limit of 36, 38 readings lose their first two.
    if (elements.size() > limit) {
        if (newestFirst)
            elements.resize(limit);
        else
            elements.remove(0, elements.size() - limit);
    }
    QJsonArray result;
    for (const QJsonValue& element : elements)
        result.append(element);
    return result;
}

} // namespace

std::optional<PreferenceValue> CleanupHistoryStore::merge(const std::optional<PreferenceValue>& base,
                                                          const std::optional<PreferenceValue>& mine,
                                                          const std::optional<PreferenceValue>& theirs)
{
    const auto before = StoredJson::objectFromPreference(base);
    const auto own = StoredJson::objectFromPreference(mine);
    const auto other = StoredJson::objectFromPreference(theirs);
    // If any of the three cannot be read as an object there is nothing to join field by field, and
    // this copy's value stands whole.
    if (!mine || !before || !own || !other)
        return mine;
    // Starting from the other copy's object keeps its keys that are not handled below.
    QJsonObject joined = *other;
    // A pair of fields this copy changed is taken when its date is not
    // older than the other copy's.
    const auto latest = [&](const QString& dateKey, const QString& valueKey) {
        // An unchanged date means this copy recorded nothing new for the pair, so theirs stays.
        if (own->value(dateKey) == before->value(dateKey))
            return;
        const auto mineDate = StoredJson::toDate(own->value(dateKey));
        const auto theirDate = StoredJson::toDate(other->value(dateKey));
        if (mineDate && theirDate && *mineDate < *theirDate)
            return;
        // Date and bytes move together, so the bytes belong to the date beside them. Own scan at
        // 10:00 against theirs at 11:00 leaves theirs; equal dates, or one that does not read,
        // take this copy's.
        for (const QString& key : {dateKey, valueKey}) {
            if (own->contains(key))
                joined.insert(key, own->value(key));
            else
                joined.remove(key);
        }
    };
    latest(lastCleanDateKey, lastReclaimedBytesKey);
    latest(lastScanDateKey, lastCleanableBytesKey);
    // The total grows by what this copy added to it.
    const QJsonValue ownTotal = own->value(totalReclaimedBytesKey);
    // With base 100, mine 130 and theirs 150, this copy added 30 and the result is 180; taking
    // either total alone would lose the other's share. If a total does not read, or mine is below
    // the base, no growth can be worked out and this copy's value is taken.
    if (ownTotal != before->value(totalReclaimedBytesKey)) {
        const auto mineTotal = StoredJson::toWholeNumber(ownTotal);
        const auto baseTotal = StoredJson::toWholeNumber(before->value(totalReclaimedBytesKey)).value_or(0);
        const auto theirTotal = StoredJson::toWholeNumber(other->value(totalReclaimedBytesKey));
        if (mineTotal && theirTotal && *mineTotal >= baseTotal)
            joined.insert(totalReclaimedBytesKey, SaturatingMath::add(*theirTotal, *mineTotal - baseTotal));
        else
            joined.insert(totalReclaimedBytesKey, ownTotal);
    }
    // The flag has to match the order each list is stored in: true for events, newest first, and
    // false for readings, oldest first. It also decides which end is cut.
    joined.insert(eventsKey, joinedList(before->value(eventsKey), own->value(eventsKey), other->value(eventsKey), true,
                                        maximumEvents));
    joined.insert(storageSnapshotsKey, joinedList(before->value(storageSnapshotsKey), own->value(storageSnapshotsKey),
                                                  other->value(storageSnapshotsKey), false, maximumSnapshots));
    return PreferenceValue(QJsonValue(joined));
}
