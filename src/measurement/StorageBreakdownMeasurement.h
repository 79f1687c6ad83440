#pragma once

#include "measurement/StorageCategory.h"
#include "measurement/StorageCategoryDetail.h"
#include "platform/PathSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <map>
#include <optional>

// One finished storage measurement: allocated bytes per category, when it
// finished, the folder errors met (protected by the system, or otherwise
// unreadable) and each category's largest items.
struct StorageBreakdownMeasurement {
    std::map<StorageCategory, qint64> sizes;
    QDateTime measuredAt;
    qint64 unreadableFolders = 0;
    std::optional<qint64> protectedFolders;
    std::optional<std::map<StorageCategory, StorageCategoryDetail>> details;
    // Fields of the stored measurement this version does not know, written
    // back with it.
    QJsonObject otherFields;

    // What lies at or inside `gone` left the disk: it leaves every
    // category's lists (StorageCategoryDetail::removeWithin), and each
    // category's size drops by the bytes its lists account for (never below
    // 0). Returns those bytes for every category that lost a listed item.
    std::map<StorageCategory, qint64> removeWithin(const PathSet& gone);

    // The stored form: a JSON object; maps keyed by category are flat arrays
    // alternating the category's raw value and the value; the date is
    // seconds since 2001-01-01 00:00:00 UTC; absent optionals leave their
    // key out.
    QJsonObject toJson() const;
    // Absent when anything required is missing or of the wrong type; unknown
    // keys are kept in otherFields.
    static std::optional<StorageBreakdownMeasurement> fromJson(const QJsonValue& json);

    friend bool operator==(const StorageBreakdownMeasurement&, const StorageBreakdownMeasurement&) = default;
};
