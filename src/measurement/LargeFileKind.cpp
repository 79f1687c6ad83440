#include "LargeFileKind.h"

#include "engine/util/CaseTable.h"

#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <array>
#include <mutex>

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

struct KindFacts {
    LargeFileKind::Value value;
    const char* rawValue;
    const char* title;
    bool showsInRowSubtitle;
    // Whether a file with this extension (lower-cased) and type is of the
    // kind; none for the kind of everything else.
    bool (*matches)(const QString& lowercasedExtension, const QMimeType& type);
};

// One row per case, in declaration order.
constexpr std::array<KindFacts, LargeFileKind::caseCount> facts{{
    {
        .value = LargeFileKind::video,
        .rawValue = "video",
        .title = "Videos",
        .showsInRowSubtitle = true,
        .matches = [](const QString&, const QMimeType& type) { return isVideo(type); },
    },
    {
        .value = LargeFileKind::archive,
        .rawValue = "archive",
        .title = "Archives",
        .showsInRowSubtitle = true,
        .matches = [](const QString&, const QMimeType& type) { return isNamed(type, archiveTypes); },
    },
    {
        .value = LargeFileKind::diskImage,
        .rawValue = "diskImage",
        .title = "Disk Images",
        .showsInRowSubtitle = true,
        .matches = [](const QString& extension,
                      const QMimeType& type) { return diskImageExtensions.contains(extension) || isDiskImage(type); },
    },
    {
        .value = LargeFileKind::other,
        .rawValue = "other",
        .title = "Other",
        .showsInRowSubtitle = false,
        .matches = nullptr,
    },
}};
static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");

constexpr bool givesEveryFact(const KindFacts& row)
{
    return row.rawValue && *row.rawValue && row.title && *row.title;
}
static_assert(std::all_of(facts.begin(), facts.end(), givesEveryFact), "every row gives every fact");

// The order the kinds are tried in: a disk image first (some are typed as
// archives too), then a video, then an archive.
constexpr std::array<LargeFileKind::Value, 3> classifyOrder{LargeFileKind::diskImage, LargeFileKind::video,
                                                            LargeFileKind::archive};

constexpr bool triesEveryKindThatMatches()
{
    for (const KindFacts& row : facts) {
        const auto tried = std::count(classifyOrder.begin(), classifyOrder.end(), row.value);
        if (tried != (row.matches ? 1 : 0))
            return false;
    }
    return true;
}
static_assert(triesEveryKindThatMatches(), "every kind with a test is tried once, the others never");

const KindFacts& factsOf(LargeFileKind kind)
{
    return CaseTable::rowOf(facts, kind.value());
}

} // namespace

const QList<LargeFileKind>& LargeFileKind::allCases()
{
    static const QList<LargeFileKind> cases = CaseTable::casesOf<LargeFileKind>(facts);
    return cases;
}

std::optional<LargeFileKind> LargeFileKind::fromRawValue(QStringView rawValue)
{
    return CaseTable::fromRawValue<LargeFileKind>(facts, rawValue);
}

LargeFileKind LargeFileKind::classify(const FilePath& file)
{
    // A disk image by its extension alone comes first, whatever its type.
    if (diskImageExtensions.contains(file.lowercasedExtension()))
        return diskImage;
    // By name only: the file's contents are never opened.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
    // An unknown name (the default type) tells nothing of the kind.
    if (type.isDefault() || !type.isValid())
        return other;
    return kindOfType(type);
}

LargeFileKind LargeFileKind::kindOfType(const QMimeType& type)
{
    // A walk meets the same few types over and over: each one's kind (its
    // aliases and ancestors looked at) is worked out once. Walks run on
    // several threads at once.
    static std::mutex mutex;
    static QHash<QString, Value> known;
    {
        std::lock_guard lock(mutex);
        if (const auto found = known.constFind(type.name()); found != known.constEnd())
            return *found;
    }
    Value kind = other;
    for (const Value tried : classifyOrder) {
        if (CaseTable::rowOf(facts, tried).matches(QString(), type)) {
            kind = tried;
            break;
        }
    }
    std::lock_guard lock(mutex);
    known.insert(type.name(), kind);
    return kind;
}

QString LargeFileKind::rawValue() const
{
    return QString::fromLatin1(factsOf(*this).rawValue);
}

QString LargeFileKind::title() const
{
    return QString::fromLatin1(factsOf(*this).title);
}

bool LargeFileKind::showsInRowSubtitle() const
{
    return factsOf(*this).showsInRowSubtitle;
}
