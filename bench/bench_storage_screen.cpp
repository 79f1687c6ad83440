// The Storage screen while the storage walk reports: a real root view on the
// Storage tab in an offscreen window, its home a generated tree, each
// iteration one walk of it (Refresh). Reported: the longest step of the
// interface thread during the walk (the longest time between two turns of
// its event loop: target at most 16 ms), the updates fed to the screen, the
// paint events inside the screen and the area they painted, per walk, and
// the interface thread's processor time per walk.
//
// The tree goes to $KUVRO_BENCH_DIR (default: the system's temporary
// folder) and is removed at the end; KUVRO_BENCH_FOLDERS sets its number of
// folders (default here: 4,000, about 60,000 files). Painting is offscreen
// (QT_QPA_PLATFORM=offscreen unless set).

#include "EventLoopTime.h"
#include "RootWindow.h"
#include "TreeGenerator.h"
#include "WidgetBenchmarks.h"

#include "design/KVMotion.h"
#include "platform/MemoryPreferences.h"
#include "shell/AppEnvironment.h"
#include "shell/AppRootView.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

// Paint events of the widgets inside `watched`, and the area they painted.
class PaintCount : public QObject {
public:
    QWidget* watched = nullptr;
    int paints = 0;
    qint64 area = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()
            && (object == watched || watched->isAncestorOf(static_cast<QWidget*>(object)))) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                area += qint64(rect.width()) * rect.height();
        }
        return QObject::eventFilter(object, event);
    }
};

// The longest time between two turns of the event loop, as a timer that
// fires every millisecond sees it.
class StepWatch : public QObject {
public:
    StepWatch()
    {
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        connect(&beat, &QTimer::timeout, this, [this] {
            longest = std::max(longest, double(sinceLast.nsecsElapsed()) / 1e6);
            sinceLast.restart();
        });
    }
    void start()
    {
        longest = 0;
        sinceLast.start();
        beat.start();
    }
    void stop() { beat.stop(); }
    double longest = 0;

private:
    QTimer beat;
    QElapsedTimer sinceLast;
};

std::optional<GeneratedTree> tree;

void BM_StorageScreenDuringWalk(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(true);
    if (!tree) {
        TreeSpec spec;
        spec.folders = 4000;
        tree = TreeGenerator::generateInScratchFolder(spec);
    }
    if (!tree) {
        state.SkipWithError("no folder for the tree");
        return;
    }
    qputenv("HOME", tree->root.c_str());
    MemoryPreferences preferences;
    AppEnvironment environment(preferences);
    RootWindow window(environment, KVNavTab::storage);
    AppRootView* root = window.root;
    StorageBreakdownStore& store = environment.storageBreakdown();
    // The launch's walk, and the spares built after the first frame.
    runEventLoopFor(500);
    while (store.hasPendingRun())
        runEventLoopFor(50);
    runEventLoopFor(500);

    std::vector<double> longest;
    StepWatch steps;
    PaintCount painted;
    painted.watched = root->currentScreen();
    qApp->installEventFilter(&painted);
    int feeds = 0;
    double cpu = 0;
    for (auto _ : state) {
        const int fedBefore = root->feedCount();
        const double cpuBefore = threadCpuMilliseconds();
        steps.start();
        store.refresh();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!store.hasPendingRun())
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        // The last figures' update and paint.
        runEventLoopFor(100);
        steps.stop();
        cpu += threadCpuMilliseconds() - cpuBefore;
        longest.push_back(steps.longest);
        feeds += root->feedCount() - fedBefore;
    }
    qApp->removeEventFilter(&painted);
    const double walks = double(state.iterations());
    std::sort(longest.begin(), longest.end());
    state.counters["longest step ms"] = longest.back();
    state.counters["median longest step ms"] = longest[longest.size() / 2];
    state.counters["feeds per walk"] = feeds / walks;
    state.counters["paints per walk"] = painted.paints / walks;
    state.counters["painted kpx per walk"] = double(painted.area) / 1e3 / walks;
    state.counters["cpu ms per walk"] = cpu / walks;
}
BENCHMARK(BM_StorageScreenDuringWalk)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const int status = runWidgetBenchmarks(argc, argv, true);
    if (tree)
        TreeGenerator::remove(tree->root);
    return status;
}
