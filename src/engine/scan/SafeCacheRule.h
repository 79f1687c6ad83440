#pragma once

#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/ScanEnvironment.h"
#include "engine/scan/ScanRule.h"
#include "engine/scan/ScanRuleInputs.h"
#include "engine/scan/SkippedFolderLog.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <memory>
#include <optional>

// Cache folders that their owners rebuild by themselves, found at the top
// of the user's cache folders by exact name, each offered whole (and
// selected) when it holds at least one byte.
class SafeCacheRule : public ScanRule {
public:
    // A folder whose top level is examined, and the names offered there
    // (exact and case-sensitive).
    struct CacheRoot {
        FilePath directory;
        QSet<QByteArray> allowlistedNames;

        friend bool operator==(const CacheRoot&, const CacheRoot&) = default;
    };

    SafeCacheRule(QList<CacheRoot> cacheRoots, std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                  ScanEnvironment environment = {});

    // The cache folders of `home`, in the order examined: ~/Library/Caches
    // with its system caches, then the user's cache folder (~/.cache unless
    // $XDG_CACHE_HOME names another inside home) with thumbnails, fontconfig
    // and mesa_shader_cache. Two that are the same folder become one root
    // with both lists. None without a home folder.
    static QList<CacheRoot> defaultCacheRoots(const std::optional<FilePath>& home);

    // The rule for a new scan: the default cache folders of the home folder.
    static std::shared_ptr<const ScanRule> make(const ScanRuleInputs& inputs);

    CleanCategory category() const override { return CleanCategory::safeCache; }
    const QList<CacheRoot>& cacheRoots() const { return cacheRoots_; }
    const std::shared_ptr<const SafetyPolicyProtocol>& safetyPolicy() const { return safetyPolicy_; }

    RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const override;

    // The bytes of the regular files below `folder` (allocated size where
    // known, else logical), hidden entries and package contents left out;
    // unreadable folders go to `log` and count as empty.
    qint64 folderSize(const FilePath& folder, SkippedFolderLog& log) const;

private:
    // Offers the allow-listed entries at the top of `root`; nothing when it
    // does not exist or cannot be listed.
    void scanRoot(const CacheRoot& root, const ScanProgressCallback& progress, const std::stop_token& stop,
                  SkippedFolderLog& log, QList<CleanItem>& items, qint64& bytes) const;

    QList<CacheRoot> cacheRoots_;
    std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy_;
    ScanEnvironment scanEnvironment;
};
