#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanupStrategy.h"
#include "platform/FilePath.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One candidate file or folder found by a scan rule. Everything but the
// selection flag is fixed at creation. Two items are the same item when both
// their id and their path are equal; every other field is ignored.
class CleanItem {
public:
    // Without a name, the item is named after the last component of `url`.
    CleanItem(QUuid id, FilePath url, std::optional<QString> name, qint64 logicalSize,
              std::optional<qint64> allocatedSize, std::optional<QDateTime> modifiedAt, CleanCategory category,
              QString reason, CleanupStrategy cleanupStrategy, bool isSelected);

    const QUuid& id() const { return id_; }
    const FilePath& url() const { return url_; }
    const QString& name() const { return name_; }
    qint64 logicalSize() const { return logicalSize_; }
    std::optional<qint64> allocatedSize() const { return allocatedSize_; }
    const std::optional<QDateTime>& modifiedAt() const { return modifiedAt_; }
    CleanCategory category() const { return category_; }
    const QString& reason() const { return reason_; }
    CleanupStrategy cleanupStrategy() const { return cleanupStrategy_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected) { isSelected_ = selected; }

    // The size every byte total uses: the allocated size when it is known and
    // at least 1, else the logical size.
    qint64 recoverableSize() const;

    friend bool operator==(const CleanItem& a, const CleanItem& b) { return a.id_ == b.id_ && a.url_ == b.url_; }

private:
    QUuid id_;
    FilePath url_;
    QString name_;
    qint64 logicalSize_;
    std::optional<qint64> allocatedSize_;
    std::optional<QDateTime> modifiedAt_;
    CleanCategory category_;
    QString reason_;
    CleanupStrategy cleanupStrategy_;
    bool isSelected_;
};

size_t qHash(const CleanItem& item, size_t seed = 0) noexcept;

template <>
struct std::hash<CleanItem> {
    size_t operator()(const CleanItem& item) const noexcept { return qHash(item); }
};

// Sum of the recoverable sizes, held within the qint64 range.
qint64 totalRecoverableSize(const QList<CleanItem>& items);

// The categories that occur among `items`, each once, in category order.
QList<CleanCategory> categoriesPresent(const QList<CleanItem>& items);

// The items of `category`, in their order.
QList<CleanItem> itemsOfCategory(const QList<CleanItem>& items, CleanCategory category);
