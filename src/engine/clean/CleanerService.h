#pragma once

#include "engine/clean/CleanerServiceProtocol.h"
#include "engine/safety/SafetyPolicyProtocol.h"
#include "platform/FileManager.h"

#include <memory>

// The cleaner: asks the safety policy again about every selected item, checks
// it is still there and moves it to the Trash (or removes it for good, for
// the safe-delete strategy). Keeps no state between runs, so one instance
// serves every window and any thread.
class CleanerService final : public CleanerServiceProtocol {
public:
    static inline const QString rejectedMessage = QStringLiteral("Safety policy rejected item at cleanup time");
    static inline const QString missingMessage = QStringLiteral("File no longer exists");

    explicit CleanerService(std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                            const FileManager& fileManager = FileManager::defaultManager());

    const std::shared_ptr<const SafetyPolicyProtocol>& safetyPolicy() const { return policy; }
    const FileManager& fileManager() const { return fileSystem; }

    CleanupSummary clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol& diskSpace,
                         const ProgressCallback& progress = {}) const override;

    // One item: the policy's second look, the existence test and the move or
    // removal all act on one path, the item's path with the links of the
    // folders above it resolved, so what is moved is exactly what was
    // checked. The item's own name is never resolved: an item that is now a
    // symbolic link is refused, so a file swapped for a link since the scan
    // never sends the link's target to the Trash. A refusal whose cause is a
    // file system that takes no change (mounted read-only) is a failure that
    // names it, not the policy's skip.
    ItemCleanupResult cleanItem(const CleanItem& item) const;

private:
    std::shared_ptr<const SafetyPolicyProtocol> policy;
    const FileManager& fileSystem;
};
