#include "AppsUninstallFlow.h"

void AppsUninstallFlow::requestUninstall(const InstalledApp& app)
{
    m_detail.reset();
    m_pending = app;
}

std::optional<InstalledApp> AppsUninstallFlow::confirm()
{
    std::optional<InstalledApp> app = std::move(m_pending);
    m_pending.reset();
    return app;
}

void AppsUninstallFlow::finish(const InstalledApp& app, const FileActions::TrashOutcome& outcome)
{
    m_failures = outcome.failures;
    if (outcome.moved.isEmpty())
        m_lastUninstalled.reset();
    else
        m_lastUninstalled = app;
}
