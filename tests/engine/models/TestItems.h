#pragma once

#include "engine/models/CleanItem.h"

#include <QUuid>
#include <optional>

// A found item with only the fields a test cares about; the rest are fixed.
struct TestItem {
    CleanCategory category = CleanCategory::oldDownloads;
    qint64 logicalSize = 0;
    std::optional<qint64> allocatedSize;
    bool isSelected = false;
    QUuid id = QUuid::createUuid();
    FilePath url = FilePath("/home/ann/Downloads/file.bin");

    CleanItem make() const
    {
        return CleanItem(id, url, std::nullopt, logicalSize, allocatedSize, std::nullopt, category,
                         QStringLiteral("Downloaded 40 days ago"), CleanupStrategy::moveToTrash, isSelected);
    }
};
