#include "AppsUninstallFlow.h"

void AppsUninstallFlow::requestUninstall(const InstalledApp& app)
{
    detailApp.reset();
    pending = app;
}

std::optional<InstalledApp> AppsUninstallFlow::confirm()
{
    std::optional<InstalledApp> app = std::move(pending);
    pending.reset();
    return app;
}

void AppsUninstallFlow::finish(const InstalledApp& app, const FileActions::TrashOutcome& outcome)
{
    failureList = outcome.failures;
    if (outcome.moved.isEmpty())
        lastRemovedApp.reset();
    else
        lastRemovedApp = app;
}
