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

    const QUuid& id() const { return m_id; }
    const FilePath& url() const { return m_url; }
    const QString& name() const { return m_name; }
    qint64 logicalSize() const { return m_logicalSize; }
    std::optional<qint64> allocatedSize() const { return m_allocatedSize; }
    const std::optional<QDateTime>& modifiedAt() const { return m_modifiedAt; }
    CleanCategory category() const { return m_category; }
    const QString& reason() const { return m_reason; }
    CleanupStrategy cleanupStrategy() const { return m_cleanupStrategy; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected) { m_isSelected = selected; }

    // The size every byte total uses: the allocated size when it is known and
    // at least 1, else the logical size.
    qint64 recoverableSize() const;

    friend bool operator==(const CleanItem& a, const CleanItem& b)
    {
        return a.m_id == b.m_id && a.m_url == b.m_url;
    }

private:
    QUuid m_id;
    FilePath m_url;
    QString m_name;
    qint64 m_logicalSize;
    std::optional<qint64> m_allocatedSize;
    std::optional<QDateTime> m_modifiedAt;
    CleanCategory m_category;
    QString m_reason;
    CleanupStrategy m_cleanupStrategy;
    bool m_isSelected;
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
