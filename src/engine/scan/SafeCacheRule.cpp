#include "SafeCacheRule.h"

#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanReporting.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/FileResourceInfo.h"
#include "engine/util/SaturatingMath.h"
#include "platform/FileManager.h"

#include <QUuid>

namespace {
// The top level of the cache folder, hidden entries left out; none when the
// folder cannot be listed.
std::optional<QList<FilePath>> listTopLevel(const DirectoryWalker& walker, const FilePath& root)
{
    QList<FilePath> entries;
    bool failed = false;
    DirectoryWalker::Options options;
    options.skipsHiddenFiles = true;
    walker.walk(
        root, options,
        [&](const DirectoryEntry& entry) {
            entries.append(entry.path);
            return DirectoryWalker::Step::skipDescendants;
        },
        [&](const FilePath&, const PlatformError&) {
            failed = true;
            return false;
        });
    if (failed)
        return std::nullopt;
    return entries;
}
}

SafeCacheRule::SafeCacheRule(FilePath cacheRootDirectory, std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                             ScanEnvironment environment)
    : m_cacheRootDirectory(std::move(cacheRootDirectory))
    , m_safetyPolicy(std::move(safetyPolicy))
    , m_environment(std::move(environment))
{
}

FilePath SafeCacheRule::defaultCacheRoot(const std::optional<FilePath>& home)
{
    return home ? home->appending("Library/Caches") : FilePath();
}

const QSet<QByteArray>& SafeCacheRule::allowlistedCacheNames()
{
    static const QSet<QByteArray> names = {"com.apple.helpd", "GeoServices", "Quick Look", "com.apple.touristd"};
    return names;
}

RuleScanOutput SafeCacheRule::scan(const ScanProgressCallback& progress, std::stop_token stop) const
{
    ScanCancelled::check(stop);
    progress(ScanReporting::ruleReport(ScanReporting::startMessage(category()), category(), 0, 0));
    if (!FileManager::defaultManager().fileExists(m_cacheRootDirectory))
        return {};

    SkippedFolderLog log;
    QList<CleanItem> items;
    qint64 bytes = 0;
    const std::optional<QList<FilePath>> entries = listTopLevel(*m_environment.walker, m_cacheRootDirectory);
    if (!entries)
        return {};
    const QString checking = ScanReporting::checkingMessage(category());

    for (const FilePath& entry : *entries) {
        ScanCancelled::check(stop);
        progress(ScanReporting::ruleReport(checking, category(), items.size(), bytes, entry));
        const QByteArray name = entry.lastComponent();
        if (!allowlistedCacheNames().contains(name))
            continue;
        const FileResourceInfo info = FileResourceInfo::from(m_environment.facts->facts(entry));
        if (info.isSymbolicLink)
            continue;
        const qint64 size = folderSize(entry, log);
        if (size < 1 || !m_safetyPolicy->mayRecommend(entry))
            continue;
        items.append(CleanItem(QUuid::createUuid(), entry, QString::fromUtf8(name) + QStringLiteral(" Cache"), size,
                               size, info.modifiedAt, category(),
                               QStringLiteral("Disposable system cache using ") + ByteFormatter::format(size),
                               CleanupStrategy::moveToTrash, true));
        bytes = SaturatingMath::add(bytes, size);
    }
    return RuleScanOutput{items, log.folders()};
}

qint64 SafeCacheRule::folderSize(const FilePath& folder, SkippedFolderLog& log) const
{
    DirectoryWalker::Options options;
    options.skipsHiddenFiles = true;
    options.skipsPackageDescendants = true;
    // The entry was checked not to be a link; should it be swapped for one
    // now, the walk does not follow it.
    options.followsStartLink = false;
    qint64 size = 0;
    m_environment.walker->walk(
        folder, options,
        [&](const DirectoryEntry& entry) {
            const FileResourceInfo info = FileResourceInfo::from(m_environment.facts->facts(entry));
            if (info.isRegularFile)
                size = SaturatingMath::add(size, info.allocatedSize.value_or(info.logicalSize));
            return DirectoryWalker::Step::proceed;
        },
        log.handler());
    return size;
}
