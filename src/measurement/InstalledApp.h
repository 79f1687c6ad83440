#pragma once

#include "platform/FilePath.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One application bundle. Its identity is its path as the folder listing
// produced it; equality compares every field, so a record before and after
// its size is known are different values of the same row.
struct InstalledApp {
    FilePath id_;
    QString name;
    std::optional<QString> bundleIdentifier;
    // "CFBundleShortVersionString" when it is a string.
    std::optional<QString> version;
    // Allocated bytes of the bundle; absent until measured.
    std::optional<qint64> sizeBytes;
    // When the application was last opened; absent when unknown.
    std::optional<QDateTime> lastOpenedAt;

    const FilePath& id() const { return id_; }

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

size_t qHash(const InstalledApp& app, size_t seed = 0) noexcept;
