#include "platform/RemovedDuringRun.h"
#include "platform/RunSequence.h"

#include <gtest/gtest.h>

TEST(RemovedDuringRun, KeepsWhatLeftWhileARunIsUnderWayUntilTheNextRunStarts)
{
    RunSequence runs;
    RemovedDuringRun removed(runs);
    // No run under way: a removal is nothing the next run could have met.
    removed.note(FilePath("/home/u/before"));
    EXPECT_FALSE(removed.covers(FilePath("/home/u/before")));

    const quint64 run = runs.start([](std::stop_token) {});
    removed.runStarted();
    removed.note(FilePath("/home/u/a.iso"));
    removed.note(PathSet(QList<FilePath>{FilePath("/home/u/Videos")}));
    EXPECT_TRUE(removed.covers(FilePath("/home/u/a.iso")));
    EXPECT_TRUE(removed.covers(FilePath("/home/u/Videos/b.mkv")));
    EXPECT_FALSE(removed.covers(FilePath("/home/u/Videos2/c.mkv")));

    // The outcome takes them; nothing is kept for later.
    EXPECT_EQ(removed.take(), PathSet(QList<FilePath>{FilePath("/home/u/a.iso"), FilePath("/home/u/Videos")}));
    EXPECT_FALSE(removed.covers(FilePath("/home/u/a.iso")));

    // A new run starts after every removal so far.
    removed.note(FilePath("/home/u/late.iso"));
    removed.runStarted();
    EXPECT_FALSE(removed.covers(FilePath("/home/u/late.iso")));

    runs.finish(run);
    removed.note(FilePath("/home/u/after.iso"));
    EXPECT_FALSE(removed.covers(FilePath("/home/u/after.iso")));
}
