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

    const std::optional<InstalledApp>& detail() const { return detail_; }
    const std::optional<InstalledApp>& pendingUninstall() const { return pendingUninstall_; }
    const QList<Failure>& failures() const { return failures_; }
    const std::optional<InstalledApp>& lastUninstalled() const { return lastUninstalled_; }

    void showDetail(const InstalledApp& app) { detail_ = app; }
    void closeDetail() { detail_.reset(); }
    // Closes the details, then asks to move `app`.
    void requestUninstall(const InstalledApp& app);
    void cancel() { pendingUninstall_.reset(); }
    // Closes the confirmation; the application to move, or none when none was pending.
    std::optional<InstalledApp> confirm();
    // The move of `app` has ended: the notices now tell its outcome only.
    void finish(const InstalledApp& app, const FileActions::TrashOutcome& outcome);
    void dismissMoved() { lastUninstalled_.reset(); }
    void dismissFailures() { failures_.clear(); }

private:
    std::optional<InstalledApp> detail_;
    std::optional<InstalledApp> pendingUninstall_;
    QList<Failure> failures_;
    std::optional<InstalledApp> lastUninstalled_;
};
