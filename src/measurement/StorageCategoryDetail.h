#pragma once

#include "measurement/MeasuredItem.h"
#include "platform/PathSet.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The largest items of one category: at most 10 files and 10 folders
// directly below its folders, largest first (as measured; a decoded value
// keeps its order and is cut to its first 10 of each).
struct StorageCategoryDetail {
    static constexpr int maximumItems = 10;

    QList<MeasuredItem> largestFiles;
    QList<MeasuredItem> largestChildren;
    // Fields of the stored detail this version does not know, written back with it.
    QJsonObject otherFields;

    // What lies at or inside `gone` left the disk: its items leave the lists,
    // and a listed folder that keeps its place shrinks by the listed files
    // inside it that left (a folder that shrinks to nothing goes; the others
    // stay largest first). Returns the bytes the category lost as far as the
    // lists account for them: the folders that left and the files that left
    // outside them. Bytes of items that were never listed are not known here.
    qint64 removeWithin(const PathSet& gone);

    QJsonObject toJson() const;
    // Absent when either list is missing or holds an item that does not
    // decode among its first maximumItems (the rest is not read).
    static std::optional<StorageCategoryDetail> fromJson(const QJsonValue& json);

    friend bool operator==(const StorageCategoryDetail&, const StorageCategoryDetail&) = default;
};
