#pragma once

#include "engine/clean/CleanerServiceProtocol.h"
#include "engine/safety/SafetyPolicyProtocol.h"
#include "platform/FileManager.h"

#include <functional>
#include <memory>

// The cleaner: asks the safety policy again about every selected item, checks
// it is still there and moves it to the Trash (or removes it for good, for
// the safe-delete strategy). Keeps no state between runs, so one instance
// serves every window and any thread.
class CleanerService final : public CleanerServiceProtocol {
public:
    static inline const QString rejectedMessage = QStringLiteral("Safety policy rejected item at cleanup time");
    static inline const QString missingMessage = QStringLiteral("File no longer exists");

    // Gives the policy one clean run asks about all its items; built anew
    // for each run, it reads the protected folders once for the whole run.
    using PolicySource = std::function<std::shared_ptr<const SafetyPolicyProtocol>()>;

    explicit CleanerService(PolicySource policyForRun, const FileManager& fileManager = FileManager::defaultManager());
    // A cleaner that asks `safetyPolicy` in every run.
    explicit CleanerService(std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                            const FileManager& fileManager = FileManager::defaultManager());

    const FileManager& fileManager() const { return fileManager_; }

    CleanupSummary clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol& diskSpace,
                         const ProgressCallback& progress = {}) const override;

    // One item: `policy`'s second look (no policy refuses every item), the
    // existence test and the move or removal all act on one path, the item's
    // path with the links of the folders above it resolved, so what is moved is exactly what was
    // checked. The item's own name is never resolved: an item that is now a
    // symbolic link is refused, so a file swapped for a link since the scan
    // never sends the link's target to the Trash. A refusal whose cause is a
    // file system that takes no change (mounted read-only) is a failure that
    // names it, not the policy's skip.
    ItemCleanupResult cleanItem(const CleanItem& item, const SafetyPolicyProtocol* policy) const;

private:
    PolicySource policySource;
    const FileManager& fileManager_;
};
