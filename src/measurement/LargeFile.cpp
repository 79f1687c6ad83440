/*
 * Builds a large-file record and hashes it over the same fields that equality compares.
 */
#include "LargeFile.h"

LargeFile::LargeFile(FilePath path, std::optional<QString> givenName, qint64 bytes, std::optional<QDateTime> modified,
                     LargeFileKind fileKind)
    : id_(std::move(path)), sizeBytes(bytes), modifiedAt(std::move(modified)), kind(fileKind)
{
    // Reads id_ rather than path, which the initializer list has already moved from.
    this->name = givenName ? std::move(*givenName) : this->id_.fileName();
}

size_t qHash(const LargeFile& file, size_t seed) noexcept
{
    return qHashMulti(seed, file.id_, file.name, file.sizeBytes,
                      file.modifiedAt ? file.modifiedAt->toMSecsSinceEpoch() : -1, file.kind);
}
