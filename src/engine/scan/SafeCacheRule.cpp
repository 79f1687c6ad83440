#include "SafeCacheRule.h"

#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanReporting.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/FileResourceInfo.h"
#include "engine/util/ItemIds.h"
#include "engine/util/SaturatingMath.h"
#include "platform/FileManager.h"
#include "platform/StandardFolders.h"

#include <array>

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

// Where a cache root lies: a fixed folder below home, or the user's cache folder.
enum class RootBase { home, userCacheFolder };

struct RootFacts {
    RootBase base;
    const char* pathBelowHome; // for RootBase::home
    // The names offered at its top level; unused places are null.
    std::array<const char*, 4> allowlistedNames;
};

// The cache roots in the order examined. Caches outside these lists (pip,
// browsers, editors) hold state that is not disposable and are never offered.
constexpr std::array<RootFacts, 2> cacheRootFacts{{
    {RootBase::home, "Library/Caches", {"com.apple.helpd", "GeoServices", "Quick Look", "com.apple.touristd"}},
    // Thumbnails may be deleted at any time (freedesktop.org's thumbnail
    // layout says so); the font and shader caches are rebuilt by their libraries.
    {RootBase::userCacheFolder, nullptr, {"thumbnails", "fontconfig", "mesa_shader_cache"}},
}};

std::optional<FilePath> rootFolder(const RootFacts& facts, const FilePath& home)
{
    switch (facts.base) {
    case RootBase::home:
        return home.appending(facts.pathBelowHome);
    case RootBase::userCacheFolder:
        return StandardFolders::cacheFolder(home);
    }
    return std::nullopt;
}
}

SafeCacheRule::SafeCacheRule(QList<CacheRoot> cacheRoots, std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                             ScanEnvironment environment)
    : cacheRoots_(std::move(cacheRoots)), safetyPolicy_(std::move(safetyPolicy)),
      scanEnvironment(std::move(environment))
{
}

std::shared_ptr<const ScanRule> SafeCacheRule::make(const ScanRuleInputs& inputs)
{
    return std::make_shared<const SafeCacheRule>(defaultCacheRoots(inputs.home), inputs.policy);
}

QList<SafeCacheRule::CacheRoot> SafeCacheRule::defaultCacheRoots(const std::optional<FilePath>& home)
{
    QList<CacheRoot> roots;
    QList<FilePath> resolved;
    if (!home)
        return roots;
    for (const RootFacts& facts : cacheRootFacts) {
        const std::optional<FilePath> folder = rootFolder(facts, *home);
        if (!folder)
            continue;
        QSet<QByteArray> names;
        for (const char* name : facts.allowlistedNames) {
            if (name)
                names.insert(QByteArray(name));
        }
        // A cache folder set to ~/Library/Caches is listed once, with both lists.
        const FilePath identity = folder->canonical();
        if (const qsizetype same = resolved.indexOf(identity); same >= 0) {
            roots[same].allowlistedNames.unite(names);
            continue;
        }
        resolved.append(identity);
        roots.append(CacheRoot{*folder, names});
    }
    return roots;
}

RuleScanOutput SafeCacheRule::scan(const ScanProgressCallback& progress, std::stop_token stop) const
{
    ScanCancelled::check(stop);
    progress(ScanReporting::ruleReport(ScanReporting::startMessage(category()), category(), 0, 0));
    SkippedFolderLog log;
    QList<CleanItem> items;
    qint64 bytes = 0;
    for (const CacheRoot& root : cacheRoots_)
        scanRoot(root, progress, stop, log, items, bytes);
    return RuleScanOutput{items, log.folders()};
}

void SafeCacheRule::scanRoot(const CacheRoot& root, const ScanProgressCallback& progress, const std::stop_token& stop,
                             SkippedFolderLog& log, QList<CleanItem>& items, qint64& bytes) const
{
    if (!FileManager::defaultManager().fileExists(root.directory))
        return;
    const std::optional<QList<FilePath>> entries = listTopLevel(*scanEnvironment.walker, root.directory);
    if (!entries)
        return;
    const QString checking = ScanReporting::checkingMessage(category());

    for (const FilePath& entry : *entries) {
        ScanCancelled::check(stop);
        progress(ScanReporting::ruleReport(checking, category(), items.size(), bytes, entry));
        const QByteArray name = entry.lastComponent();
        if (!root.allowlistedNames.contains(name))
            continue;
        const FileResourceInfo info = FileResourceInfo::from(scanEnvironment.facts->facts(entry));
        if (info.isSymbolicLink)
            continue;
        const qint64 size = folderSize(entry, log);
        if (size < 1 || !safetyPolicy_->mayRecommend(entry, category()))
            continue;
        items.append(CleanItem(ItemIds::next(), entry, QString::fromUtf8(name) + QStringLiteral(" Cache"), size, size,
                               info.modifiedAt, category(),
                               QStringLiteral("Disposable system cache using ") + ByteFormatter::format(size),
                               CleanupStrategy::moveToTrash, true));
        bytes = SaturatingMath::add(bytes, size);
    }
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
    scanEnvironment.walker->walk(
        folder, options,
        [&](const DirectoryEntry& entry) {
            const FileResourceInfo info = FileResourceInfo::from(scanEnvironment.facts->facts(entry));
            if (info.isRegularFile)
                size = SaturatingMath::add(size, info.allocatedSize.value_or(info.logicalSize));
            return DirectoryWalker::Step::proceed;
        },
        log.handler());
    return size;
}
