#pragma once

#include "engine/scan/AgeScanRule.h"
#include "engine/scan/ScanRuleInputs.h"

// Disk images, installers and Linux packages (dmg, pkg, deb, rpm) in
// Downloads older than a number of days.
class OldInstallerRule : public AgeScanRule {
public:
    OldInstallerRule(FilePath searchDirectory, int thresholdDays,
                     std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                     std::optional<QDateTime> referenceDate = std::nullopt, ScanEnvironment environment = {})
        : AgeScanRule(std::move(searchDirectory), thresholdDays, std::move(safetyPolicy), std::move(referenceDate),
                      std::move(environment)) {}

    // The rule for a new scan: Downloads, the installer threshold.
    static std::shared_ptr<const ScanRule> make(const ScanRuleInputs& inputs);

    CleanCategory category() const override { return CleanCategory::oldInstallers; }

protected:
    bool acceptsExtension(const QString& lowercasedExtension) const override;
    QString reason(const QString& lowercasedExtension, const QString& age) const override;
};
