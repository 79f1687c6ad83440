#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "engine/models/ScanResult.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

// A scan's findings for the clean-up benchmarks: `count` selected items in
// Downloads, spread over the four categories in turn, largest first.
inline ScanResult foundItems(int count)
{
    ScanResult result;
    result.duration = 42.0;
    const QDateTime modified(QDate(2025, 3, 4), QTime(9, 30), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        const CleanCategory category = CleanCategory::allCases().at(i % CleanCategory::caseCount);
        const QString name = QStringLiteral("found-item-%1.bin").arg(i, 5, 10, QLatin1Char('0'));
        result.items.append(CleanItem(QUuid::createUuid(), FilePath(QByteArray("/home/ann/Downloads/") + name.toUtf8()),
                                      name, 1'000'000 + qint64(count - i) * 1000, std::nullopt, modified, category,
                                      QStringLiteral("Not opened in 45 days"), CleanupStrategy::moveToTrash, true));
    }
    return result;
}
