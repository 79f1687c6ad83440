#pragma once

#include "engine/models/CleanupSummary.h"
#include "engine/stores/CleanupEvent.h"
#include "engine/stores/StorageSnapshot.h"
#include "engine/util/StoredEntries.h"
#include "platform/Preferences.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <optional>

// What the program has done and seen across launches: the last scan, the
// last cleanup, the bytes freed in all, the cleanup events (newest first) and
// free-space readings (oldest first). Kept as one plain JSON value in the
// preferences and rewritten after every change; the older form (JSON text in
// a data value) is read and written in the plain one at load. One per process, shared by
// every window; main thread only.
class CleanupHistoryStore : public QObject {
    Q_OBJECT

public:
    static inline const QString storageKey = QStringLiteral("com.solvantrek.kuvro.cleanup-history");
    static constexpr qsizetype maximumEvents = 100;
    static constexpr qsizetype maximumSnapshots = 36;
    // A new reading is kept when the free space moved by this much...
    static constexpr qint64 snapshotChangeBytes = 33'554'432;
    // ...or this long has passed since the last one.
    static constexpr qint64 snapshotIntervalSeconds = 600;

    // Loads the stored history. What does not decode is kept as it was
    // found and saved back unchanged while the rest loads: a field of the
    // wrong form reads as unset (a total as 0) until a change of the store
    // sets it, an event or reading as if it were not there, and keys this
    // version does not know are left as they are. A stored value that is no
    // JSON object starts an empty history. Before a change replaces what did
    // not decode, the stored value is kept aside (Preferences::keepAside).
    // The lists are read as far as they are kept (the newest maximumEvents
    // events, the latest maximumSnapshots readings), whatever is stored; a
    // longer stored list is written back cut at once.
    explicit CleanupHistoryStore(Preferences& defaults, QObject* parent = nullptr);

    const std::optional<QDateTime>& lastCleanDate() const { return record.lastCleanDate; }
    const std::optional<qint64>& lastReclaimedBytes() const { return record.lastReclaimedBytes; }
    qint64 totalReclaimedBytes() const { return record.totalReclaimedBytes; }
    const std::optional<QDateTime>& lastScanDate() const { return record.lastScanDate; }
    const std::optional<qint64>& lastCleanableBytes() const { return record.lastCleanableBytes; }
    const QList<StorageSnapshot>& storageSnapshots() const { return record.storageSnapshots.values(); }
    const QList<CleanupEvent>& events() const { return record.events.values(); }
    Preferences& defaults() const { return defaults_; }

    // A completed scan and the bytes it found (0 is kept as 0).
    void recordScan(qint64 cleanableBytes, const QDateTime& date);
    // A cleanup; recorded only when its successes freed at least one byte.
    void recordCleanup(const CleanupSummary& summary, const QDateTime& date);
    // A move to the Trash from another screen, labelled with its `source`;
    // recorded only when it freed something and moved something.
    void recordManualTrash(qint64 bytes, qint64 itemCount, const QString& source, const QDateTime& date);
    // A free-space reading; kept when it is the first, the free space moved by
    // snapshotChangeBytes or more, snapshotIntervalSeconds have passed, or the
    // last reading is dated after it (a clock that was ahead: stale).
    void recordStorageSnapshot(qint64 freeBytes, const QDateTime& date);

    // Writes the whole history under storageKey.
    void save();

    // Joins the stored history this store changed with another running
    // copy's (a PreferenceMerge): both copies' new events and readings, in
    // date order and cut as the store cuts them, the total grown by both,
    // and the last scan and cleanup of whichever came later.
    static std::optional<PreferenceValue> merge(const std::optional<PreferenceValue>& base,
                                                const std::optional<PreferenceValue>& mine,
                                                const std::optional<PreferenceValue>& theirs);

signals:
    void changed();

private:
    // Everything the store keeps, as it is stored.
    struct History {
        std::optional<QDateTime> lastCleanDate;
        std::optional<qint64> lastReclaimedBytes;
        qint64 totalReclaimedBytes = 0;
        std::optional<QDateTime> lastScanDate;
        std::optional<qint64> lastCleanableBytes;
        StoredEntries<StorageSnapshot> storageSnapshots;
        StoredEntries<CleanupEvent> events;
        // The stored object: what it holds beyond the fields read (keys not
        // known here, fields in unreadableFields) is saved back as it is.
        QJsonObject stored;
        QSet<QString> unreadableFields;
    };

    // The stored value, or none when it is no JSON object; `cut` is set when
    // a stored list was longer than the store keeps.
    static std::optional<History> decode(const QJsonValue& stored, bool& cut);
    void addEvent(CleanupEvent event);
    // The field under `key` is set by this store from now on.
    void touch(const QString& key);
    void commit();

    Preferences& defaults_;
    History record;
    // The stored value (or part of it) did not decode and a change is to
    // replace it: kept aside at the next save.
    bool keepStoredAside = false;
};
