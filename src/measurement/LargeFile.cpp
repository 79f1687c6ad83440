#include "LargeFile.h"

LargeFile::LargeFile(FilePath url, std::optional<QString> name, qint64 sizeBytes,
                     std::optional<QDateTime> modifiedAt, LargeFileKind kind)
    : url(std::move(url)), sizeBytes(sizeBytes), modifiedAt(std::move(modifiedAt)), kind(kind)
{
    this->name = name ? std::move(*name) : this->url.fileName();
}

size_t qHash(const LargeFile& file, size_t seed) noexcept
{
    return qHashMulti(seed, file.url, file.name, file.sizeBytes,
                      file.modifiedAt ? file.modifiedAt->toMSecsSinceEpoch() : -1, file.kind);
}
