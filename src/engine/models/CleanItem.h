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
              std::optional<qint64> allocatedSize, std::optional<QDateTime> modifiedAt,
              CleanCategory category, QString reason, CleanupStrategy cleanupStrategy,
              bool isSelected);

    const QUuid& id() const { return uuid; }
    const FilePath& url() const { return location; }
    const QString& name() const { return shownName; }
    qint64 logicalSize() const { return logicalBytes; }
    std::optional<qint64> allocatedSize() const { return allocatedBytes; }
    const std::optional<QDateTime>& modifiedAt() const { return modified; }
    CleanCategory category() const { return ruleCategory; }
    const QString& reason() const { return reasonText; }
    CleanupStrategy cleanupStrategy() const { return strategy; }
    bool isSelected() const { return selectedFlag; }
    void setSelected(bool selected) { selectedFlag = selected; }

    // The size every byte total uses: the allocated size when it is known and
    // at least 1, else the logical size.
    qint64 recoverableSize() const;

    friend bool operator==(const CleanItem& a, const CleanItem& b)
    {
        return a.uuid == b.uuid && a.location == b.location;
    }

private:
    QUuid uuid;
    FilePath location;
    QString shownName;
    qint64 logicalBytes;
    std::optional<qint64> allocatedBytes;
    std::optional<QDateTime> modified;
    CleanCategory ruleCategory;
    QString reasonText;
    CleanupStrategy strategy;
    bool selectedFlag;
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
