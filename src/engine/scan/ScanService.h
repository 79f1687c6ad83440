#pragma once

#include "engine/scan/ScanServiceProtocol.h"
#include "engine/scan/SharedFolderWalks.h"
#include "platform/Clock.h"

#include <QList>
#include <chrono>
#include <functional>
#include <memory>

// Runs its rules one after the other, merges their findings so that every
// file occurs once (the first rule to find it owns it), records a rule that
// fails as a skipped folder instead of failing the scan, and sorts the items
// by category and then largest first.
class ScanService : public ScanServiceProtocol {
public:
    // A wait that ends early when a stop is requested.
    using Pause = std::function<void(std::chrono::milliseconds, std::stop_token)>;

    static constexpr std::chrono::milliseconds warmUpPause{180};
    static constexpr std::chrono::milliseconds pauseAfterRule{160};

    explicit ScanService(QList<std::shared_ptr<const ScanRule>> rules, Pause pause = interruptibleSleep(),
                         const Clock& clock = Clock::system());
    // With the shared walks the rules were built with: each scan starts
    // them afresh and frees their records when it ends.
    ScanService(QList<std::shared_ptr<const ScanRule>> rules, std::shared_ptr<SharedFolderWalks> sharedWalks,
                Pause pause = interruptibleSleep(), const Clock& clock = Clock::system());

    // The real pause: sleeps, waking at once on a stop request.
    static Pause interruptibleSleep();

    const QList<std::shared_ptr<const ScanRule>>& rules() const { return rules_; }

    ScanResult scan(const ScanProgressCallback& progress, std::stop_token stop) const override;

private:
    QList<std::shared_ptr<const ScanRule>> rules_;
    std::shared_ptr<SharedFolderWalks> walks;
    Pause sleepFor;
    const Clock* timeSource;
};
