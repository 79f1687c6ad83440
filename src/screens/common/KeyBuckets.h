#pragma once

#include "platform/FilePath.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <bit>
#include <cstring>
#include <vector>

// The hashes KeyBuckets deals keys by: paths by a quick hash of their bytes
// (eight at a time; a list of 100,000 paths is hashed in about a millisecond),
// other keys by qHash.
namespace KeyBucketHash {

inline size_t of(QByteArrayView bytes)
{
    constexpr quint64 multiplier = 0x9E3779B97F4A7C15ull;
    quint64 hash = quint64(bytes.size()) * multiplier;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    for (; left >= 8; left -= 8, data += 8) {
        quint64 chunk = 0;
        std::memcpy(&chunk, data, 8);
        hash = (hash ^ chunk) * multiplier;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        quint64 chunk = 0;
        std::memcpy(&chunk, data, size_t(left));
        hash = (hash ^ chunk) * multiplier;
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return size_t(hash);
}

inline size_t of(const FilePath& path)
{
    return of(QByteArrayView(path.native()));
}

template <typename Key>
size_t of(const Key& key)
{
    return qHash(key);
}

} // namespace KeyBucketHash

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
            hashes[size_t(i)] = KeyBucketHash::of(keyAt(i));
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
        const size_t hash = KeyBucketHash::of(key);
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
