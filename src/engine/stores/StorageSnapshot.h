#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <optional>

// One reading of the start-up volume's free space. Identified by its date.
struct StorageSnapshot {
    QDateTime id_;
    qint64 freeBytes = 0;

    const QDateTime& id() const { return id_; }

    // {"date", "freeBytes"}, both required.
    QJsonObject toJson() const;
    static std::optional<StorageSnapshot> fromJson(const QJsonValue& json);

    friend bool operator==(const StorageSnapshot&, const StorageSnapshot&) = default;
};
