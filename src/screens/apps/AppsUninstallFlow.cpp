/*
 * Moves one application from the details through confirmation to the notices, using optionals as
 * the state.
 */
#include "AppsUninstallFlow.h"

void AppsUninstallFlow::requestUninstall(const InstalledApp& app)
{
    detail_.reset();
    pendingUninstall_ = app;
}

std::optional<InstalledApp> AppsUninstallFlow::confirm()
{
    std::optional<InstalledApp> app = std::move(pendingUninstall_);
    // A moved-from optional still holds a value, so without the reset the confirmation would still
    // count as pending.
    pendingUninstall_.reset();
    return app;
}

void AppsUninstallFlow::finish(const InstalledApp& app, const FileActions::TrashOutcome& outcome)
{
    failures_ = outcome.failures;
    // One moved item is enough for the moved notice, even beside failures; none clears the
    // previous notice.
    if (outcome.moved.isEmpty())
        lastUninstalled_.reset();
    else
        lastUninstalled_ = app;
}
