#include "SystemFileFacts.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {
constexpr unsigned int factsMask =
    STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_CTIME | STATX_BTIME;

QDateTime dateOf(const struct statx_timestamp& time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000, Qt::UTC);
}

std::optional<FileFacts> readFacts(int folder, const char* name, QByteArrayView lastComponent)
{
    struct statx sx {};
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, factsMask, &sx) != 0)
        return std::nullopt;
    FileFacts facts;
    const mode_t type = sx.stx_mode & S_IFMT;
    facts.isRegularFile = (sx.stx_mask & STATX_TYPE) && type == S_IFREG;
    facts.isDirectory = (sx.stx_mask & STATX_TYPE) && type == S_IFDIR;
    facts.isSymbolicLink = (sx.stx_mask & STATX_TYPE) && type == S_IFLNK;
    if (sx.stx_mask & STATX_SIZE)
        facts.logicalSize = qint64(sx.stx_size);
    if (sx.stx_mask & STATX_BLOCKS)
        facts.allocatedSize = qint64(sx.stx_blocks) * 512;
    if (sx.stx_mask & STATX_MTIME)
        facts.modifiedAt = dateOf(sx.stx_mtime);
    if (sx.stx_mask & STATX_BTIME)
        facts.createdAt = dateOf(sx.stx_btime);
    if (sx.stx_mask & STATX_CTIME)
        facts.addedAt = dateOf(sx.stx_ctime);
    facts.isHidden = FileFacts::isHiddenName(lastComponent);
    facts.isPackage = facts.isDirectory && FileFacts::isPackageDirectoryName(lastComponent);
    return facts;
}
}

std::optional<FileFacts> SystemFileFacts::facts(const FilePath& path) const
{
    if (path.isEmpty())
        return std::nullopt;
    return readFacts(AT_FDCWD, path.c_str(), path.lastComponent());
}

std::optional<FileFacts> SystemFileFacts::facts(const DirectoryEntry& entry) const
{
    if (entry.folderDescriptor < 0)
        return facts(entry.path);
    return readFacts(entry.folderDescriptor, entry.name.constData(), entry.name);
}

std::shared_ptr<const FileFactsSource> FileFactsSource::system()
{
    static const auto source = std::make_shared<const SystemFileFacts>();
    return source;
}
