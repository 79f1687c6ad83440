#pragma once

#include "platform/FilePath.h"

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

// One entry of a category's top list: a file, or a folder directly below one
// of the category's folders, with its allocated bytes (a folder's: the sum
// over every regular file below it). Identified by its path.
struct MeasuredItem {
    FilePath id_;
    qint64 bytes = 0;
    bool isDirectory = false;

    const FilePath& id() const { return id_; }

    // Fields of the stored item this version does not know, written back with it.
    QJsonObject otherFields;

    // {"path", "bytes", "isDirectory"}; a path that is not valid UTF-8 is
    // stored so that it names the same file (StoredJson::fromPath).
    QJsonObject toJson() const;
    // Absent unless all three keys are there with the right types.
    static std::optional<MeasuredItem> fromJson(const QJsonValue& json);

    friend bool operator==(const MeasuredItem&, const MeasuredItem&) = default;
};
