#pragma once

#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/ScanEnvironment.h"
#include "engine/scan/ScanRule.h"
#include "engine/scan/ScanRuleInputs.h"
#include "platform/HomeFolder.h"

#include <QList>
#include <memory>
#include <optional>

// Very large single files in Downloads, Desktop and Videos, judged by the
// space they take on disk. Offered unselected.
class HeavyFilesRule : public ScanRule {
public:
    // 500 × 1,048,576 bytes (shown in decimal units as about 524.3 MB).
    static constexpr qint64 defaultMinSizeBytes = 524'288'000;

    // Without `searchDirectories`, the user's Downloads, Desktop and Videos
    // folders, in that order.
    HeavyFilesRule(std::optional<QList<FilePath>> searchDirectories, qint64 minSizeBytes,
                   std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy, ScanEnvironment environment = {});

    // The Downloads, Desktop and Videos folders of `home`; none without a home folder.
    static QList<FilePath> defaultSearchDirectories(const std::optional<FilePath>& home = HomeFolder::path());

    // The rule for a new scan: the default folders of the home folder and
    // the default size.
    static std::shared_ptr<const ScanRule> make(const ScanRuleInputs& inputs);

    CleanCategory category() const override { return CleanCategory::heavyFiles; }
    const QList<FilePath>& searchDirectories() const { return searchDirectories_; }
    qint64 minSizeBytes() const { return minSizeBytes_; }
    const std::shared_ptr<const SafetyPolicyProtocol>& safetyPolicy() const { return safetyPolicy_; }

    RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const override;

private:
    QList<FilePath> searchDirectories_;
    qint64 minSizeBytes_;
    std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy_;
    ScanEnvironment scanEnvironment;
};
