/*
 * Wraps each call so that the run number is compared on delivery, not on posting.
 */
#include "platform/RunReporter.h"

#include "platform/MainThread.h"
#include "platform/RunSequence.h"

void RunReporter::post(std::function<void()> apply) const
{
    MainThread::post(context, [reporter = *this, apply = std::move(apply)] {
        if (reporter.isCurrent())
            apply();
    });
}

bool RunReporter::isCurrent() const
{
    return sequence->isCurrent(run_);
}
