#pragma once

#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/ScanEnvironment.h"
#include "engine/scan/ScanRule.h"
#include "engine/scan/SkippedFolderLog.h"

#include <QByteArray>
#include <QSet>
#include <memory>
#include <optional>

// Four system cache folders at the top of the user's cache folder that the
// system rebuilds by itself, each offered whole (and selected) when it holds
// at least one byte.
class SafeCacheRule : public ScanRule {
public:
    SafeCacheRule(FilePath cacheRootDirectory, std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                  ScanEnvironment environment = {});

    // The cache folder of `home` (~/Library/Caches); empty without a home folder.
    static FilePath defaultCacheRoot(const std::optional<FilePath>& home);

    // The exact, case-sensitive names of the cache folders offered.
    static const QSet<QByteArray>& allowlistedCacheNames();

    CleanCategory category() const override { return CleanCategory::safeCache; }
    const FilePath& cacheRootDirectory() const { return m_cacheRootDirectory; }
    const std::shared_ptr<const SafetyPolicyProtocol>& safetyPolicy() const { return m_safetyPolicy; }

    RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const override;

    // The bytes of the regular files below `folder` (allocated size where
    // known, else logical), hidden entries and package contents left out;
    // unreadable folders go to `log` and count as empty.
    qint64 folderSize(const FilePath& folder, SkippedFolderLog& log) const;

private:
    FilePath m_cacheRootDirectory;
    std::shared_ptr<const SafetyPolicyProtocol> m_safetyPolicy;
    ScanEnvironment m_environment;
};
