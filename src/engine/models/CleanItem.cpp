/*
 * Builds cleanup candidates and answers questions about lists of them: their total size, the
 * categories they cover and the items of one category. The list functions leave their input
 * unchanged and return new values.
 */
#include "CleanItem.h"

#include "engine/util/SaturatingMath.h"

// Members are initialized in declaration order, so `url_` is ready when `name_` falls back to it;
// the moved-from parameter must not be read there. The modification time is stored in UTC.
CleanItem::CleanItem(QUuid id, FilePath url, std::optional<QString> name, qint64 logicalSize,
                     std::optional<qint64> allocatedSize, std::optional<QDateTime> modifiedAt, CleanCategory category,
                     QString reason, CleanupStrategy cleanupStrategy, bool isSelected)
    : id_(id), url_(std::move(url)), name_(name ? std::move(*name) : url_.fileName()), logicalSize_(logicalSize),
      allocatedSize_(allocatedSize),
      modifiedAt_(modifiedAt ? std::optional<QDateTime>(modifiedAt->toUTC()) : std::nullopt), category_(category),
      reason_(std::move(reason)), cleanupStrategy_(cleanupStrategy), isSelected_(isSelected)
{
}

qint64 CleanItem::recoverableSize() const
{
    // An allocated size of 0 counts as unknown: 0 allocated and 4096 logical gives 4096.
    if (allocatedSize_ && *allocatedSize_ >= 1)
        return *allocatedSize_;
    return logicalSize_;
}

size_t qHash(const CleanItem& item, size_t seed) noexcept
{
    // Hashes just the fields that equality compares. Adding another, such as the selection flag,
    // would let equal items hash differently.
    return qHashMulti(seed, item.id(), item.url());
}

qint64 totalRecoverableSize(const QList<CleanItem>& items)
{
    qint64 total = 0;
    for (const CleanItem& item : items)
        total = SaturatingMath::add(total, item.recoverableSize());
    return total;
}

QList<CleanCategory> categoriesPresent(const QList<CleanItem>& items)
{
    QList<CleanCategory> present;
    // Looping over the categories rather than the items gives the fixed order without duplicates.
    for (const CleanCategory category : CleanCategory::allCases()) {
        const bool found =
            std::any_of(items.begin(), items.end(), [&](const CleanItem& item) { return item.category() == category; });
        if (found)
            present.append(category);
    }
    return present;
}

QList<CleanItem> itemsOfCategory(const QList<CleanItem>& items, CleanCategory category)
{
    QList<CleanItem> matching;
    for (const CleanItem& item : items) {
        if (item.category() == category)
            matching.append(item);
    }
    return matching;
}
