#pragma once

#include "engine/clean/TrashOutcome.h"
#include "measurement/InstalledApp.h"

#include <QList>

#include <optional>

// The sheets and notices of the Apps screen, apart from any widget: the
// application whose details are open, the one whose move to the Trash waits
// for confirmation, and what the last finished move did. Each holds a copy of
// the application as it was when the user acted. At most one sheet is open:
// asking to uninstall from the details closes them first.
class AppsUninstallFlow {
public:
    using Failure = FileActions::TrashOutcome::Failure;

    const std::optional<InstalledApp>& detail() const { return m_detail; }
    const std::optional<InstalledApp>& pendingUninstall() const { return m_pending; }
    const QList<Failure>& failures() const { return m_failures; }
    const std::optional<InstalledApp>& lastUninstalled() const { return m_lastUninstalled; }

    void showDetail(const InstalledApp& app) { m_detail = app; }
    void closeDetail() { m_detail.reset(); }
    // Closes the details, then asks to move `app`.
    void requestUninstall(const InstalledApp& app);
    void cancel() { m_pending.reset(); }
    // Closes the confirmation; the application to move, or none when none was pending.
    std::optional<InstalledApp> confirm();
    // The move of `app` has ended: the notices now tell its outcome only.
    void finish(const InstalledApp& app, const FileActions::TrashOutcome& outcome);
    void dismissMoved() { m_lastUninstalled.reset(); }
    void dismissFailures() { m_failures.clear(); }

private:
    std::optional<InstalledApp> m_detail;
    std::optional<InstalledApp> m_pending;
    QList<Failure> m_failures;
    std::optional<InstalledApp> m_lastUninstalled;
};
