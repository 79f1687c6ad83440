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

// The stored form: the seven values of the store. Optional fields are
// omitted when unset; "totalReclaimedBytes" and "storageSnapshots" are
// required, "events" may be missing.
struct StoredHistory {
    std::optional<QDateTime> lastCleanDate;
    std::optional<qint64> lastReclaimedBytes;
    qint64 totalReclaimedBytes = 0;
    std::optional<QDateTime> lastScanDate;
    std::optional<qint64> lastCleanableBytes;
    QList<StorageSnapshot> storageSnapshots;
    QList<CleanupEvent> events;
};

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
std::optional<QList<T>> readList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<T> list;
    for (const QJsonValue& element : value.toArray()) {
        std::optional<T> decoded = T::fromJson(element);
        if (!decoded)
            return std::nullopt;
        list.append(std::move(*decoded));
    }
    return list;
}

template <typename T>
QJsonArray writeList(const QList<T>& list)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(element.toJson());
    return array;
}

std::optional<StoredHistory> decode(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    StoredHistory history;
    const auto total = StoredJson::toWholeNumber(object.value(totalReclaimedBytesKey));
    const auto snapshots = readList<StorageSnapshot>(object.value(storageSnapshotsKey));
    std::optional<QList<CleanupEvent>> events;
    const bool optionalsDecode =
        readOptional(object, lastCleanDateKey, StoredJson::toDate, history.lastCleanDate)
        && readOptional(object, lastReclaimedBytesKey, StoredJson::toWholeNumber, history.lastReclaimedBytes)
        && readOptional(object, lastScanDateKey, StoredJson::toDate, history.lastScanDate)
        && readOptional(object, lastCleanableBytesKey, StoredJson::toWholeNumber, history.lastCleanableBytes)
        && readOptional(object, eventsKey, readList<CleanupEvent>, events);
    if (!optionalsDecode || !total || !snapshots)
        return std::nullopt;
    history.totalReclaimedBytes = *total;
    history.storageSnapshots = *snapshots;
    history.events = events.value_or(QList<CleanupEvent>());
    return history;
}

// |a − b| without overflow.
quint64 distance(qint64 a, qint64 b)
{
    return a > b ? quint64(a) - quint64(b) : quint64(b) - quint64(a);
}

} // namespace

CleanupHistoryStore::CleanupHistoryStore(Preferences& defaults, QObject* parent) : QObject(parent), m_defaults(defaults)
{
    load();
}

void CleanupHistoryStore::recordScan(qint64 cleanableBytes, const QDateTime& date)
{
    m_lastScanDate = date;
    m_lastCleanableBytes = cleanableBytes;
    commit();
}

void CleanupHistoryStore::recordCleanup(const CleanupSummary& summary, const QDateTime& date)
{
    const qint64 freed = summary.totalBytesFreed();
    if (freed < 1)
        return;
    m_lastCleanDate = date;
    m_lastReclaimedBytes = freed;
    m_totalReclaimedBytes = SaturatingMath::add(m_totalReclaimedBytes, freed);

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
    m_totalReclaimedBytes = SaturatingMath::add(m_totalReclaimedBytes, bytes);
    addEvent({date, bytes, itemCount, QStringList{source}});
    commit();
}

void CleanupHistoryStore::recordStorageSnapshot(qint64 freeBytes, const QDateTime& date)
{
    if (!m_storageSnapshots.isEmpty()) {
        const StorageSnapshot& last = m_storageSnapshots.last();
        const bool movedEnough = distance(last.freeBytes, freeBytes) >= quint64(snapshotChangeBytes);
        const bool longEnough = last.date.msecsTo(date) >= snapshotIntervalSeconds * 1000;
        if (!movedEnough && !longEnough)
            return;
    }
    m_storageSnapshots.append({date, freeBytes});
    if (m_storageSnapshots.size() > maximumSnapshots)
        m_storageSnapshots.remove(0, m_storageSnapshots.size() - maximumSnapshots);
    commit();
}

void CleanupHistoryStore::save()
{
    QJsonObject object{
        {totalReclaimedBytesKey, m_totalReclaimedBytes},
        {storageSnapshotsKey, writeList(m_storageSnapshots)},
        {eventsKey, writeList(m_events)},
    };
    if (m_lastCleanDate)
        object.insert(lastCleanDateKey, StoredJson::fromDate(*m_lastCleanDate));
    if (m_lastReclaimedBytes)
        object.insert(lastReclaimedBytesKey, *m_lastReclaimedBytes);
    if (m_lastScanDate)
        object.insert(lastScanDateKey, StoredJson::fromDate(*m_lastScanDate));
    if (m_lastCleanableBytes)
        object.insert(lastCleanableBytesKey, *m_lastCleanableBytes);
    m_defaults.setData(storageKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void CleanupHistoryStore::load()
{
    const std::optional<QByteArray> stored = m_defaults.data(storageKey);
    if (!stored)
        return;
    const std::optional<StoredHistory> history = decode(*stored);
    if (!history)
        return;
    m_lastCleanDate = history->lastCleanDate;
    m_lastReclaimedBytes = history->lastReclaimedBytes;
    m_totalReclaimedBytes = history->totalReclaimedBytes;
    m_lastScanDate = history->lastScanDate;
    m_lastCleanableBytes = history->lastCleanableBytes;
    m_storageSnapshots = history->storageSnapshots;
    m_events = history->events;
}

void CleanupHistoryStore::addEvent(CleanupEvent event)
{
    m_events.prepend(std::move(event));
    if (m_events.size() > maximumEvents)
        m_events.resize(maximumEvents);
}

void CleanupHistoryStore::commit()
{
    save();
    emit changed();
}
