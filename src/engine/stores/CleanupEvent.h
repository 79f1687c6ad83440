#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <optional>

// One entry of the cleanup history: a cleanup, or a manual move to the
// Trash, that freed something. Identified by its date.
struct CleanupEvent {
    QDateTime id_;
    qint64 bytesFreed = 0;
    // Items removed: the successful items of a cleanup, or the count given for a manual move.
    qint64 itemCount = 0;
    // The categories of a cleanup's successful items in category order, or
    // the one source of a manual move ("Large Files", "Apps").
    QStringList categories;

    const QDateTime& id() const { return id_; }

    // {"date", "bytesFreed", "itemCount", "categories"}, all required.
    QJsonObject toJson() const;
    static std::optional<CleanupEvent> fromJson(const QJsonValue& json);

    friend bool operator==(const CleanupEvent&, const CleanupEvent&) = default;
};
