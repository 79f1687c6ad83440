/*
 * Each note asks the sequence first, so a removal arriving after the current run has finished or
 * stopped is dropped.
 */
#include "platform/RemovedDuringRun.h"

#include "platform/RunSequence.h"

#include <utility>

void RemovedDuringRun::note(const PathSet& gone)
{
    if (sequence.isRunning())
        removed.unite(gone);
}

void RemovedDuringRun::note(const FilePath& gone)
{
    if (sequence.isRunning())
        removed.insert(gone);
}

PathSet RemovedDuringRun::take()
{
    return std::exchange(removed, {});
}
