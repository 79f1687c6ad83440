#include "LargeFileKind.h"

#include <QMimeDatabase>
#include <QMimeType>

namespace {

// Types whose common parent in the MIME tree is only "binary data", so they
// are named one by one. Compared with a type's name and its aliases.
const QStringList diskImageTypes = {
    QStringLiteral("application/x-apple-diskimage"), QStringLiteral("application/x-raw-disk-image"),
    QStringLiteral("application/x-cd-image"),        QStringLiteral("application/x-vmdk-disk"),
    QStringLiteral("application/x-vdi-disk"),        QStringLiteral("application/x-qemu-disk"),
    QStringLiteral("application/x-vhd-disk"),        QStringLiteral("application/x-vhdx-disk"),
};

// Archives and compressed files. Formats built on an archive (office
// documents, e-books, Java archives) are documents, not archives, so a type
// counts only when named here, not when it merely descends from one of these.
const QStringList archiveTypes = {
    QStringLiteral("application/zip"),
    QStringLiteral("application/x-tar"),
    QStringLiteral("application/gzip"),
    QStringLiteral("application/x-compressed-tar"),
    QStringLiteral("application/x-bzip"),
    QStringLiteral("application/x-bzip2"),
    QStringLiteral("application/x-bzip-compressed-tar"),
    QStringLiteral("application/x-bzip2-compressed-tar"),
    QStringLiteral("application/x-xz"),
    QStringLiteral("application/x-xz-compressed-tar"),
    QStringLiteral("application/x-lzma"),
    QStringLiteral("application/x-lzma-compressed-tar"),
    QStringLiteral("application/x-lzip"),
    QStringLiteral("application/x-lzip-compressed-tar"),
    QStringLiteral("application/x-lz4"),
    QStringLiteral("application/x-lz4-compressed-tar"),
    QStringLiteral("application/zstd"),
    QStringLiteral("application/x-zstd-compressed-tar"),
    QStringLiteral("application/x-compress"),
    QStringLiteral("application/x-tarz"),
    QStringLiteral("application/x-7z-compressed"),
    QStringLiteral("application/vnd.rar"),
    QStringLiteral("application/x-rar"),
    QStringLiteral("application/x-rar-compressed"),
    QStringLiteral("application/x-cpio"),
    QStringLiteral("application/x-archive"),
    QStringLiteral("application/x-xar"), // also installer packages (.pkg)
    QStringLiteral("application/vnd.debian.binary-package"),
    QStringLiteral("application/x-rpm"),
    QStringLiteral("application/vnd.ms-cab-compressed"),
};

// Disk image extensions the MIME database does not know.
const QStringList diskImageExtensions = {QStringLiteral("sparseimage")};

bool isNamed(const QMimeType& type, const QStringList& names)
{
    if (names.contains(type.name()))
        return true;
    for (const QString& alias : type.aliases()) {
        if (names.contains(alias))
            return true;
    }
    return false;
}

bool isDiskImage(const QMimeType& type)
{
    if (isNamed(type, diskImageTypes))
        return true;
    for (const QString& ancestor : type.allAncestors()) {
        if (diskImageTypes.contains(ancestor))
            return true;
    }
    return false;
}

bool isVideo(const QMimeType& type)
{
    if (type.name().startsWith(QLatin1String("video/")))
        return true;
    for (const QString& ancestor : type.allAncestors()) {
        if (ancestor.startsWith(QLatin1String("video/")))
            return true;
    }
    return false;
}

} // namespace

const QList<LargeFileKind>& LargeFileKind::allCases()
{
    static const QList<LargeFileKind> cases = {video, archive, diskImage, other};
    return cases;
}

std::optional<LargeFileKind> LargeFileKind::fromRawValue(QStringView rawValue)
{
    for (const LargeFileKind kind : allCases()) {
        if (kind.rawValue() == rawValue)
            return kind;
    }
    return std::nullopt;
}

LargeFileKind LargeFileKind::classify(const FilePath& file)
{
    if (diskImageExtensions.contains(file.lowercasedExtension()))
        return diskImage;
    // By name only: the file's contents are never opened.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return other;
    if (isDiskImage(type))
        return diskImage;
    if (isVideo(type))
        return video;
    if (isNamed(type, archiveTypes))
        return archive;
    return other;
}

QString LargeFileKind::rawValue() const
{
    switch (m_value) {
    case video:
        return QStringLiteral("video");
    case archive:
        return QStringLiteral("archive");
    case diskImage:
        return QStringLiteral("diskImage");
    case other:
        break;
    }
    return QStringLiteral("other");
}

QString LargeFileKind::title() const
{
    switch (m_value) {
    case video:
        return QStringLiteral("Videos");
    case archive:
        return QStringLiteral("Archives");
    case diskImage:
        return QStringLiteral("Disk Images");
    case other:
        break;
    }
    return QStringLiteral("Other");
}
