#pragma once

#include "engine/util/StoredJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>

// A stored JSON list of T whose elements this program may not all read (a
// newer version's, a damaged one): every element is kept in its place, as T
// when it decodes (T::fromJson) and as the JSON found otherwise, and written
// back so (T::toJson for the ones read, over the fields found, so that fields
// T does not know stay). values() are the ones read, in order.
template <typename T>
class StoredEntries {
public:
    StoredEntries() = default;

    // The array `value`, read only as far as it is kept (StoredJson::toList):
    // absent when it is not an array.
    static std::optional<StoredEntries> read(const QJsonValue& value, qsizetype limit, StoredJson::Keep keep,
                                             bool* cut = nullptr)
    {
        if (!value.isArray())
            return std::nullopt;
        const QJsonArray array = value.toArray();
        const qsizetype count = std::min(array.size(), limit);
        const qsizetype from = keep == StoredJson::Keep::first ? 0 : array.size() - count;
        if (cut && array.size() > limit)
            *cut = true;
        StoredEntries entries;
        for (qsizetype i = from; i < from + count; ++i) {
            const QJsonValue element = array.at(i);
            std::optional<T> decoded = T::fromJson(element);
            if (decoded)
                entries.values_.append(*decoded);
            entries.all.append({std::move(decoded), element});
        }
        return entries;
    }

    const QList<T>& values() const { return values_; }
    qsizetype size() const { return all.size(); }

    // The fields of a stored element that T does not know (a newer
    // version's) stay with it.
    QJsonArray toJson() const
    {
        QJsonArray array;
        for (const Entry& entry : all) {
            if (!entry.value) {
                array.append(entry.stored);
                continue;
            }
            QJsonObject element = entry.stored.toObject();
            const QJsonObject own = entry.value->toJson();
            for (auto it = own.begin(); it != own.end(); ++it)
                element.insert(it.key(), it.value());
            array.append(element);
        }
        return array;
    }

    void prepend(T value)
    {
        values_.prepend(value);
        all.prepend({std::move(value), {}});
    }
    void append(T value)
    {
        values_.append(value);
        all.append({std::move(value), {}});
    }
    // Drops the elements read that `predicate` holds for.
    template <typename Predicate>
    void removeIf(Predicate predicate)
    {
        all.removeIf([&](const Entry& entry) { return entry.value && predicate(*entry.value); });
        values_.removeIf(predicate);
    }
    // Keeps the first (or last) `count` elements, read or not.
    void keep(qsizetype count, StoredJson::Keep which)
    {
        if (all.size() <= count)
            return;
        if (which == StoredJson::Keep::first)
            all.resize(count);
        else
            all.remove(0, all.size() - count);
        values_.clear();
        for (const Entry& entry : all) {
            if (entry.value)
                values_.append(*entry.value);
        }
    }

private:
    struct Entry {
        std::optional<T> value;
        QJsonValue stored;
    };
    QList<Entry> all;
    QList<T> values_;
};
