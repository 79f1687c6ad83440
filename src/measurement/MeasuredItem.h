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

    // {"path", "bytes", "isDirectory"}; absent when the path is not valid
    // UTF-8, since its text would name another file.
    std::optional<QJsonObject> toJson() const;
    // Absent unless all three keys are there with the right types.
    static std::optional<MeasuredItem> fromJson(const QJsonValue& json);

    friend bool operator==(const MeasuredItem&, const MeasuredItem&) = default;
};
