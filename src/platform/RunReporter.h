#pragma once

#include "platform/FramePace.h"
#include "platform/LatestValueMailbox.h"
#include "platform/ReportBatch.h"

#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

class RunSequence;

// How the worker of one numbered run reaches its owner. Every call it posts
// is queued to the owner's thread (calls posted from one thread arrive in the
// order they were posted; a call whose owner is gone is dropped) and runs
// there only while the run is still the sequence's current one, so nothing a
// replaced or stopped run sends changes what a newer one shows. The sequence
// is a member of the owner, so it is there whenever a call reaches the owner.
//
// Copied freely and used from any thread; the report callbacks it makes are
// handed to a service as its progress callback. Whether a report still fits
// (the state its rule names) is the owner's to decide when it applies it.
class RunReporter {
public:
    RunReporter(QObject* owner, const RunSequence& runs, quint64 run) : context(owner), sequence(&runs), run_(run) {}

    quint64 run() const { return run_; }

    // Queues `apply` to the owner; it runs only if the run is current then.
    void post(std::function<void()> apply) const;

    // A report callback that posts every report on its own: the owner
    // applies each, in the order they were made, with `apply(args...)`.
    template <typename... Args, typename Apply>
    auto reportEach(Apply apply) const
    {
        return [reporter = *this, apply](const Args&... args) { reporter.post([apply, args...] { apply(args...); }); };
    }

    // A report callback for work that reports faster than a screen can show:
    // the owner applies only the newest report, at most once a frame
    // (FramePace), and the worker posts only while no take is due.
    template <typename T, typename Apply>
    auto reportLatest(Apply apply) const
    {
        return [reporter = *this, mailbox = LatestValueMailbox<T>(), apply](const T& report) {
            if (mailbox.put(report))
                reporter.post([reporter, mailbox, apply] { reporter.takeLatest(mailbox, apply); });
        };
    }

    // A report callback that hands reports over in batches: the owner
    // applies with `apply(QList<T>)` every report made since it last took,
    // one queued call at a time.
    template <typename T, typename Apply>
    auto reportBatched(Apply apply) const
    {
        return [reporter = *this, batch = ReportBatch<T>(), apply](const T& report) {
            if (batch.add(report))
                reporter.post([batch, apply] { apply(batch.take()); });
        };
    }

private:
    // On the owner's thread.
    bool isCurrent() const;
    // Applies the newest report, if one came, and looks again a frame later;
    // when none came, the worker's next report posts a take again.
    template <typename T, typename Apply>
    void takeLatest(const LatestValueMailbox<T>& mailbox, const Apply& apply) const
    {
        std::optional<T> report = mailbox.take();
        if (!report)
            return;
        apply(std::move(*report));
        QTimer::singleShot(FramePace::frameMilliseconds, context, [reporter = *this, mailbox, apply] {
            if (reporter.isCurrent())
                reporter.takeLatest(mailbox, apply);
        });
    }

    QObject* context;
    const RunSequence* sequence;
    quint64 run_;
};
