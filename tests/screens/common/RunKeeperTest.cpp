/*
 * Checks how long a RunKeeper keeps an object handed to it, using a Worker whose busy state the
 * test sets by hand. Each test passes the Worker with its busy question and its ended signal, then
 * reads keptCount() and a count raised by the Worker's destructor. Ending the work only makes
 * deletion due; the event loop must turn before it happens.
 */
#include "screens/common/RunKeeper.h"

#include "EventLoop.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Work that ends when the test says so.
class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(bool busy, int* destroyed) : isBusy_(busy), destroyedCount(destroyed) {}
    ~Worker() override { ++*destroyedCount; }

    bool isBusy() const { return isBusy_; }
    void end()
    {
        isBusy_ = false;
        emit ended();
    }
    void reportWithoutEnding() { emit ended(); }

signals:
    void ended();

private:
    bool isBusy_;
    int* destroyedCount;
};

} // namespace

TEST(RunKeeper, AnIdleOwnerGoesAtOnce)
{
    int destroyed = 0;
    RunKeeper keeper;
    keeper.keep(std::make_unique<Worker>(false, &destroyed), &Worker::isBusy, &Worker::ended);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(keeper.keptCount(), 0);
}

TEST(RunKeeper, ABusyOwnerStaysUntilItsWorkHasEnded)
{
    int destroyed = 0;
    RunKeeper keeper;
    auto owned = std::make_unique<Worker>(true, &destroyed);
    // Turns null when the worker is deleted, so it can be asked about safely afterwards.
    QPointer<Worker> worker = owned.get();
    QObject parent;
    worker->setParent(&parent); // the window it belonged to
    owned.release();
    keeper.keep(std::unique_ptr<Worker>(worker.data()), &Worker::isBusy, &Worker::ended);
    // Were the worker still a child, `parent` would delete it too.
    EXPECT_EQ(worker->parent(), nullptr);
    EXPECT_EQ(keeper.keptCount(), 1);

    worker->reportWithoutEnding(); // still busy: stays
    QCoreApplication::processEvents();
    EXPECT_TRUE(worker);

    worker->end();
    EXPECT_TRUE(worker); // never deleted inside its own signal
    ASSERT_TRUE(EventLoop::spinUntil([&] { return keeper.keptCount() == 0; }));
    EXPECT_FALSE(worker);
    EXPECT_EQ(destroyed, 1);
}

TEST(RunKeeper, DestroyingTheKeeperDeletesWhatItKeeps)
{
    int destroyed = 0;
    {
        // The inner scope destroys the keeper while both workers are still busy.
        RunKeeper keeper;
        keeper.keep(std::make_unique<Worker>(true, &destroyed), &Worker::isBusy, &Worker::ended);
        keeper.keep(std::make_unique<Worker>(true, &destroyed), &Worker::isBusy, &Worker::ended);
        EXPECT_EQ(keeper.keptCount(), 2);
    }
    EXPECT_EQ(destroyed, 2);
}

#include "RunKeeperTest.moc"
