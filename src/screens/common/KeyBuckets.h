#pragma once

#include <QtGlobal>

#include <bit>
#include <vector>

// The positions of a list of keys, dealt by the top bits of their hashes into
// 256 buckets, positions rising within each: a lookup hashes its key once and
// scans one bucket (a few hundred entries of a 100,000-key list, in order in
// memory). Building hashes each key once and walks memory in order apart from
// reading the keys: no key is copied and no node made.
//
// The keys themselves stay in the caller's list: `keyAt(position)` reads them
// (for the building, and to tell keys of the same hash apart).
template <typename Key>
class KeyBuckets {
public:
    KeyBuckets() = default;

    template <typename KeyAt>
    KeyBuckets(qsizetype count, KeyAt keyAt)
    {
        std::vector<size_t> hashes(static_cast<size_t>(count));
        starts.assign(bucketCount + 1, 0);
        for (qsizetype i = 0; i < count; ++i) {
            hashes[size_t(i)] = qHash(keyAt(i));
            ++starts[bucketOf(hashes[size_t(i)]) + 1];
        }
        for (size_t bucket = 1; bucket < starts.size(); ++bucket)
            starts[bucket] += starts[bucket - 1];
        entries.resize(size_t(count));
        std::vector<qsizetype> next(starts.begin(), starts.end() - 1);
        for (qsizetype i = 0; i < count; ++i)
            entries[size_t(next[bucketOf(hashes[size_t(i)])]++)] = Entry{hashes[size_t(i)], i};
    }

    // Calls `visit(position)` for each position whose key equals `key`, in
    // rising order.
    template <typename KeyAt, typename Visit>
    void forEachPositionOf(const Key& key, KeyAt keyAt, Visit visit) const
    {
        if (entries.empty())
            return;
        const size_t hash = qHash(key);
        const size_t bucket = bucketOf(hash);
        for (qsizetype e = starts[bucket]; e < starts[bucket + 1]; ++e)
            if (entries[size_t(e)].hash == hash && keyAt(entries[size_t(e)].position) == key)
                visit(entries[size_t(e)].position);
    }

    // Whether each position's key came at an earlier position.
    template <typename KeyAt>
    std::vector<bool> repeats(KeyAt keyAt) const
    {
        std::vector<bool> repeated(entries.size(), false);
        // Slots hold an entry's index + 1; 0 is free. Sized for one bucket,
        // the table stays in the cache.
        std::vector<quint32> table;
        for (size_t bucket = 0; bucket + 1 < starts.size(); ++bucket) {
            const qsizetype from = starts[bucket];
            const qsizetype to = starts[bucket + 1];
            if (to - from < 2)
                continue;
            const size_t mask = std::bit_ceil(size_t(to - from) * 2) - 1;
            table.assign(mask + 1, 0);
            for (qsizetype e = from; e < to; ++e) {
                const Entry& entry = entries[size_t(e)];
                size_t slot = entry.hash & mask;
                bool seen = false;
                for (; table[slot] != 0; slot = (slot + 1) & mask) {
                    const Entry& taken = entries[size_t(table[slot] - 1)];
                    if (taken.hash == entry.hash && keyAt(taken.position) == keyAt(entry.position)) {
                        seen = true;
                        break;
                    }
                }
                if (seen)
                    repeated[size_t(entry.position)] = true;
                else
                    table[slot] = quint32(e + 1);
            }
        }
        return repeated;
    }

private:
    struct Entry {
        size_t hash = 0;
        qsizetype position = 0;
    };
    static constexpr int bucketBits = 8;
    static constexpr size_t bucketCount = size_t(1) << bucketBits;
    static size_t bucketOf(size_t hash) { return hash >> (int(sizeof(size_t)) * 8 - bucketBits); }

    std::vector<Entry> entries;
    // Where each bucket starts in `entries`, and the end.
    std::vector<qsizetype> starts;
};
