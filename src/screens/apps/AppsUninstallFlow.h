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

    const std::optional<InstalledApp>& detail() const { return detailApp; }
    const std::optional<InstalledApp>& pendingUninstall() const { return pending; }
    const QList<Failure>& failures() const { return failureList; }
    const std::optional<InstalledApp>& lastUninstalled() const { return lastRemovedApp; }

    void showDetail(const InstalledApp& app) { detailApp = app; }
    void closeDetail() { detailApp.reset(); }
    // Closes the details, then asks to move `app`.
    void requestUninstall(const InstalledApp& app);
    void cancel() { pending.reset(); }
    // Closes the confirmation; the application to move, or none when none was pending.
    std::optional<InstalledApp> confirm();
    // The move of `app` has ended: the notices now tell its outcome only.
    void finish(const InstalledApp& app, const FileActions::TrashOutcome& outcome);
    void dismissMoved() { lastRemovedApp.reset(); }
    void dismissFailures() { failureList.clear(); }

private:
    std::optional<InstalledApp> detailApp;
    std::optional<InstalledApp> pending;
    QList<Failure> failureList;
    std::optional<InstalledApp> lastRemovedApp;
};
