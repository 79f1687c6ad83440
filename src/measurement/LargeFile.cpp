#include "LargeFile.h"

LargeFile::LargeFile(FilePath path, std::optional<QString> givenName, qint64 bytes,
                     std::optional<QDateTime> modified, LargeFileKind fileKind)
    : url(std::move(path)), sizeBytes(bytes), modifiedAt(std::move(modified)), kind(fileKind)
{
    this->name = givenName ? std::move(*givenName) : this->url.fileName();
}

size_t qHash(const LargeFile& file, size_t seed) noexcept
{
    return qHashMulti(seed, file.url, file.name, file.sizeBytes,
                      file.modifiedAt ? file.modifiedAt->toMSecsSinceEpoch() : -1, file.kind);
}
