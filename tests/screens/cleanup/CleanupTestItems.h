/*
 * Makes found items from a set of defaults and wraps them in a success, skip or failure result, so
 * a test spells out just the fields it checks.
 */
#pragma once

#include "engine/models/CleanItem.h"
#include "engine/models/ItemCleanupResult.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// A found item with the fields the clean-up screen tests care about.
struct CleanupTestItem {
    QString name = QStringLiteral("file.bin");
    CleanCategory category = CleanCategory::oldDownloads;
    qint64 logicalSize = 0;
    std::optional<qint64> allocatedSize;
    bool isSelected = false;
    CleanupStrategy strategy = CleanupStrategy::moveToTrash;
    std::optional<QDateTime> modifiedAt;
    QString reason = QStringLiteral("Not opened in 45 days");
    QByteArray folder = "/home/ann/Downloads";
    // Drawn once for each CleanupTestItem, so separate ones get different ids, but calling make()
    // twice on one gives two items with the same id.
    QUuid id = QUuid::createUuid();

    CleanItem make() const
    {
        // The slash is added here, so folder is written without one at its end.
        return CleanItem(id, FilePath(folder + '/' + name.toUtf8()), name, logicalSize, allocatedSize, modifiedAt,
                         category, reason, strategy, isSelected);
    }
};

inline ItemCleanupResult succeeded(const CleanItem& item)
{
    // A success counts the item's recoverable size as freed; the skipped and failed results below
    // count 0.
    return {item, CleanupItemStatus::success(), item.recoverableSize()};
}

inline ItemCleanupResult skipped(const CleanItem& item, const QString& message = QStringLiteral("Excluded"))
{
    return {item, CleanupItemStatus::skipped(message), 0};
}

inline ItemCleanupResult failed(const CleanItem& item,
                                const QString& message = QStringLiteral("It no longer exists at that location."))
{
    return {item, CleanupItemStatus::failure(message), 0};
}
