#pragma once

#include "measurement/LargeFileKind.h"
#include "platform/FilePath.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One file found by a large-files scan. Its identity is its path (as the walk
// produced it, neither standardized nor resolved); equality compares every field.
struct LargeFile {
    // Without a name, the file is named after the last component of `url`.
    LargeFile(FilePath id_, std::optional<QString> name, qint64 sizeBytes, std::optional<QDateTime> modifiedAt,
              LargeFileKind kind);

    FilePath id_;
    QString name;
    // The allocated size when the file system gives one, else the logical size.
    qint64 sizeBytes = 0;
    std::optional<QDateTime> modifiedAt;
    LargeFileKind kind = LargeFileKind::other;

    const FilePath& id() const { return id_; }

    friend bool operator==(const LargeFile&, const LargeFile&) = default;
};

size_t qHash(const LargeFile& file, size_t seed = 0) noexcept;
