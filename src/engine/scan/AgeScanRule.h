#pragma once

#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/ScanEnvironment.h"
#include "engine/scan/ScanRule.h"

#include <QDateTime>
#include <memory>
#include <optional>

// What the old-downloads and old-installers rules share: one folder, walked
// for regular files whose later date (modified or arrived) lies more than a
// number of calendar days before the reference time. Offered selected.
class AgeScanRule : public ScanRule {
public:
    const FilePath& searchDirectory() const { return folder; }
    int thresholdDays() const { return minimumAgeDays; }
    const std::shared_ptr<const SafetyPolicyProtocol>& safetyPolicy() const { return policy; }
    // The time ages are measured from; absent means the time the scan starts.
    const std::optional<QDateTime>& referenceDate() const { return fixedNow; }

    RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const override;

protected:
    AgeScanRule(FilePath searchDirectory, int thresholdDays, std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                std::optional<QDateTime> referenceDate, ScanEnvironment environment);

    // Whether a file with this lower-cased extension is the rule's kind;
    // asked before anything is read about the file.
    virtual bool acceptsExtension(const QString& lowercasedExtension) const = 0;
    // The item's reason, given its lower-cased extension and the age text
    // ("yesterday", "3 days ago"...).
    virtual QString reason(const QString& lowercasedExtension, const QString& age) const = 0;

private:
    FilePath folder;
    int minimumAgeDays;
    std::shared_ptr<const SafetyPolicyProtocol> policy;
    std::optional<QDateTime> fixedNow;
    ScanEnvironment scanEnvironment;
};
