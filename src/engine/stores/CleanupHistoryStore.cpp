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

// An optional field: unset when missing or null, else it must decode.
template <typename T, typename Decode>
bool readOptional(const QJsonObject& object, const QString& key, Decode decode, std::optional<T>& out)
{
    if (StoredJson::isUnset(object, key))
        return true;
    out = decode(object.value(key));
    return out.has_value();
}

template <typename T>
QJsonArray writeList(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(element.toJson());
    return array;
}

// |a − b| without overflow.
quint64 distance(qint64 a, qint64 b)
{
    return a > b ? quint64(a) - quint64(b) : quint64(b) - quint64(a);
}

} // namespace

CleanupHistoryStore::CleanupHistoryStore(Preferences& defaults, QObject* parent)
    : QObject(parent), preferenceStore(defaults)
{
    const std::optional<QByteArray> stored = preferenceStore.data(storageKey);
    if (!stored)
        return;
    bool cut = false;
    if (std::optional<History> history = decode(*stored, cut)) {
        record = std::move(*history);
        // A stored list longer than the store keeps is written back cut, so
        // the next launch reads no more than it keeps.
        if (cut)
            save();
    }
}

void CleanupHistoryStore::recordScan(qint64 cleanableBytes, const QDateTime& date)
{
    record.lastScanDate = date;
    record.lastCleanableBytes = cleanableBytes;
    commit();
}

void CleanupHistoryStore::recordCleanup(const CleanupSummary& summary, const QDateTime& date)
{
    const qint64 freed = summary.totalBytesFreed();
    if (freed < 1)
        return;
    record.lastCleanDate = date;
    record.lastReclaimedBytes = freed;
    record.totalReclaimedBytes = SaturatingMath::add(record.totalReclaimedBytes, freed);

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
    record.totalReclaimedBytes = SaturatingMath::add(record.totalReclaimedBytes, bytes);
    addEvent({date, bytes, itemCount, QStringList{source}});
    commit();
}

void CleanupHistoryStore::recordStorageSnapshot(qint64 freeBytes, const QDateTime& date)
{
    if (!record.storageSnapshots.isEmpty()) {
        const StorageSnapshot& last = record.storageSnapshots.last();
        const bool movedEnough = distance(last.freeBytes, freeBytes) >= quint64(snapshotChangeBytes);
        const bool longEnough = last.date.msecsTo(date) >= snapshotIntervalSeconds * 1000;
        if (!movedEnough && !longEnough)
            return;
    }
    record.storageSnapshots.append({date, freeBytes});
    if (record.storageSnapshots.size() > maximumSnapshots)
        record.storageSnapshots.remove(0, record.storageSnapshots.size() - maximumSnapshots);
    commit();
}

void CleanupHistoryStore::save()
{
    QJsonObject object{
        {totalReclaimedBytesKey, record.totalReclaimedBytes},
        {storageSnapshotsKey, writeList(record.storageSnapshots)},
        {eventsKey, writeList(record.events)},
    };
    if (record.lastCleanDate)
        object.insert(lastCleanDateKey, StoredJson::fromDate(*record.lastCleanDate));
    if (record.lastReclaimedBytes)
        object.insert(lastReclaimedBytesKey, *record.lastReclaimedBytes);
    if (record.lastScanDate)
        object.insert(lastScanDateKey, StoredJson::fromDate(*record.lastScanDate));
    if (record.lastCleanableBytes)
        object.insert(lastCleanableBytesKey, *record.lastCleanableBytes);
    preferenceStore.setData(storageKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Optional fields may be missing or null; "totalReclaimedBytes" and
// "storageSnapshots" are required; missing "events" means none. Only the
// newest maximumEvents events and maximumSnapshots readings are read.
std::optional<CleanupHistoryStore::History> CleanupHistoryStore::decode(const QByteArray& data, bool& cut)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    History history;
    const auto total = StoredJson::toWholeNumber(object.value(totalReclaimedBytesKey));
    const auto snapshots = StoredJson::toList<StorageSnapshot>(object.value(storageSnapshotsKey), maximumSnapshots,
                                                               StoredJson::Keep::last, &cut);
    const auto readEvents = [&cut](const QJsonValue& value) {
        return StoredJson::toList<CleanupEvent>(value, maximumEvents, StoredJson::Keep::first, &cut);
    };
    std::optional<QList<CleanupEvent>> events;
    const bool optionalsDecode =
        readOptional(object, lastCleanDateKey, StoredJson::toDate, history.lastCleanDate)
        && readOptional(object, lastReclaimedBytesKey, StoredJson::toWholeNumber, history.lastReclaimedBytes)
        && readOptional(object, lastScanDateKey, StoredJson::toDate, history.lastScanDate)
        && readOptional(object, lastCleanableBytesKey, StoredJson::toWholeNumber, history.lastCleanableBytes)
        && readOptional(object, eventsKey, readEvents, events);
    if (!optionalsDecode || !total || !snapshots)
        return std::nullopt;
    history.totalReclaimedBytes = *total;
    history.storageSnapshots = *snapshots;
    history.events = events.value_or(QList<CleanupEvent>());
    return history;
}

void CleanupHistoryStore::addEvent(CleanupEvent event)
{
    record.events.prepend(std::move(event));
    if (record.events.size() > maximumEvents)
        record.events.resize(maximumEvents);
}

void CleanupHistoryStore::commit()
{
    save();
    emit changed();
}
