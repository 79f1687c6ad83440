#pragma once

#include "platform/FilePath.h"
#include "platform/PathSet.h"

class RunSequence;

// What left a list (moved to the Trash, excluded) while a run was filling
// it. The run may have met those paths before they went, so what it hands
// back leaves them out too. Removals count only while the sequence has a run
// under way; a new run starts after every removal so far.
class RemovedDuringRun {
public:
    // `runs` (a member of the same owner) tells whether a run is under way.
    explicit RemovedDuringRun(const RunSequence& runs) : sequence(runs) {}

    // A new run starts: it already sees every removal so far.
    void runStarted() { removed.clear(); }
    // `gone` left the list: kept while a run is under way.
    void note(const PathSet& gone);
    void note(const FilePath& gone);
    // `path` left the list during the run, itself or a folder holding it.
    bool covers(const FilePath& path) const { return removed.covers(path); }
    // What left during the run, for its outcome; none is kept afterwards.
    PathSet take();

private:
    const RunSequence& sequence;
    PathSet removed;
};
