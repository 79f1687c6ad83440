// What the interface thread spends on the window's own paths:
//
// - The Overview left alone: a real root view (the Overview tab) in an
//   offscreen window, its monitor sampling the machine's counters on its own
//   one-second timer, animations on. Each iteration is one second of the
//   event loop; reported as CPU time of this thread per second (target: at
//   most 10 ms, under 1 % of a core), the same for the whole process (the
//   painter may hand large fills to helper threads) and the paint events it
//   took.
// - A toggle in the cleanup results at 10,000 items: the Cleanup screen over a
//   window's view model holding a finished scan, one item's check box
//   toggled through the call the row's click makes, then layout and paint
//   (target: under 5 ms).
// - One frame of a spark line, a bar graph and a rolling figure.
// - A tick in Large Files at 10,000 files.
//
// Painting is offscreen (QT_QPA_PLATFORM=offscreen unless set).

#include "WidgetBenchmarks.h"
#include "design/KVBarGraph.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVMotion.h"
#include "design/KVSparkLine.h"
#include "design/KVTheme.h"
#include "engine/scan/ScanServiceProtocol.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesView.h"
#include "shell/AppEnvironment.h"
#include "shell/AppRootView.h"
#include "EventLoopTime.h"
#include "RootWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMap>
#include <QTimer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

qint64 cpuNanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 threadCpuNanoseconds()
{
    return cpuNanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

// Every thread of the process: the painter's helper threads too.
qint64 processCpuNanoseconds()
{
    return cpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Counts paint events reaching any widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QMap<QString, int> byClass;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (qEnvironmentVariableIsSet("BENCH_PAINTS"))
                byClass[QString::fromLatin1(watched->metaObject()->className())]++;
        }
        return QObject::eventFilter(watched, event);
    }
};

// With BENCH_PAINTS set, the thread time each widget class spends in its
// paint events, written at the end: where a frame's time goes.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;
    ~TimingApplication() override
    {
        for (auto it = spent.cbegin(); it != spent.cend(); ++it)
            fprintf(stderr, "%8.1f ms  %s\n", double(it.value()) / 1e6, qPrintable(it.key()));
    }
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || event->type() != QEvent::Paint)
            return QApplication::notify(receiver, event);
        const qint64 before = threadCpuNanoseconds();
        const bool handled = QApplication::notify(receiver, event);
        spent[QString::fromLatin1(receiver->metaObject()->className())] += threadCpuNanoseconds() - before;
        return handled;
    }
    bool timing = false;
    QMap<QString, qint64> spent;
};

// Argument: animations on (1, as the program runs) or off (0, the cost of
// the updates without their motion).
void BM_OverviewIdleSecond(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(state.range(0) != 0);
    // An empty home, so the measurement at launch ends at once.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    MemoryPreferences preferences;
    {
        AppEnvironment environment(preferences);
        RootWindow window(environment, KVNavTab::overview);
        // Let the launch settle: the first samples and the measurement.
        runEventLoopFor(3000);

        PaintCounter counter;
        qApp->installEventFilter(&counter);
        qint64 cpu = 0;
        qint64 processCpu = 0;
        auto* timingApplication = static_cast<TimingApplication*>(qApp);
        timingApplication->timing = qEnvironmentVariableIsSet("BENCH_PAINTS");
        for (auto _ : state) {
            const qint64 before = threadCpuNanoseconds();
            const qint64 processBefore = processCpuNanoseconds();
            runEventLoopFor(1000);
            cpu += threadCpuNanoseconds() - before;
            processCpu += processCpuNanoseconds() - processBefore;
        }
        qApp->removeEventFilter(&counter);
        timingApplication->timing = false;
        for (auto it = counter.byClass.cbegin(); it != counter.byClass.cend(); ++it)
            fprintf(stderr, "%6d %s\n", it.value(), qPrintable(it.key()));
        const double seconds = double(state.iterations());
        state.counters["cpu ms per s"] = double(cpu) / 1e6 / seconds;
        state.counters["process cpu ms per s"] = double(processCpu) / 1e6 / seconds;
        state.counters["paints per s"] = double(counter.paints) / seconds;
    }
}
BENCHMARK(BM_OverviewIdleSecond)->Arg(1)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int toggleItemCount = 10'000;

// A scan that finds the same 10,000 items every time.
class FixedScan : public ScanServiceProtocol {
public:
    FixedScan()
    {
        const QDateTime modified(QDate(2025, 3, 4), QTime(9, 30), QTimeZone::utc());
        for (int i = 0; i < toggleItemCount; ++i) {
            const CleanCategory category = CleanCategory::allCases().at(i % CleanCategory::caseCount);
            const QString name = QStringLiteral("found-item-%1.bin").arg(i, 5, 10, QLatin1Char('0'));
            result_.items.append(
                CleanItem(QUuid::createUuid(), FilePath(QByteArray("/home/ann/Downloads/") + name.toUtf8()), name,
                          1'000'000 + qint64(toggleItemCount - i) * 1000, std::nullopt, modified, category,
                          QStringLiteral("Not opened in 45 days"), CleanupStrategy::moveToTrash, true));
        }
        result_.duration = 42.0;
    }
    ScanResult scan(const ScanProgressCallback&, std::stop_token) const override { return result_; }
    const ScanResult& result() const { return result_; }

private:
    ScanResult result_;
};

class FixedDisk : public DiskSpaceServiceProtocol {
public:
    DiskSpaceInfo getDiskSpace() const override { return {40'000'000'000, 500'000'000'000, QStringLiteral("Home")}; }
};

void BM_CleanupToggleOneItem(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(true);
    MemoryPreferences preferences;
    CleanupHistoryStore history(preferences);
    ExclusionStore exclusions(preferences);
    auto scan = std::make_shared<const FixedScan>();
    CleaningViewModel model([scan] { return scan; }, nullptr, std::make_shared<const FixedDisk>(), history, &exclusions,
                            Clock::system());
    CleanupView view(model, history, exclusions, DesktopActions(), Clock::system(), std::nullopt);
    view.resize(1100, 700);
    view.show();
    model.startScan();
    for (int waited = 0; !model.state().is<CleaningState::Results>() && waited < 300; ++waited)
        runEventLoopFor(100);
    runEventLoopFor(1500); // the reveal animation
    CleanupResultsView* results = view.resultsView();
    if (!results) {
        state.SkipWithError("no results view");
        return;
    }
    const QUuid id = scan->result().items.at(toggleItemCount / 2).id();
    qint64 longest = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        emit results->toggleItemRequested(id);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed());
    }
    state.counters["longest ms"] = double(longest) / 1e6;
    state.counters["items"] = toggleItemCount;
}
BENCHMARK(BM_CleanupToggleOneItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the small charts and of a rolling figure, painted into an
// image the size they take in an Overview tile: what each frame of their
// motions costs.
constexpr QSize chartSize(208, 32);

std::vector<double> history(double level, double swing)
{
    std::vector<double> values;
    for (int i = 0; i < 60; ++i)
        values.push_back(level + swing * std::sin(i * 0.7));
    return values;
}

void paintFrames(benchmark::State& state, QWidget& widget)
{
    widget.resize(widget.width() > 0 ? widget.size() : chartSize);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(KVColor::surface);
        widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Argument: at rest (0) or in the middle of a motion to new samples (1).
void BM_SparkLineFrame(benchmark::State& state)
{
    KVSparkLine line(history(0.4, 0.3), KVColor::blue, KVSparkLine::Domain{0.0, 1.0});
    line.resize(chartSize);
    KVMotion::setAnimationsEnabled(state.range(0) != 0);
    line.setValues(history(0.45, 0.3));
    paintFrames(state, line);
    KVMotion::setAnimationsEnabled(false);
}
BENCHMARK(BM_SparkLineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BarGraphFrame(benchmark::State& state)
{
    KVBarGraph graph(history(5e6, 4e6), KVColor::warning, KVBarGraph::defaultCapacity);
    graph.resize(chartSize);
    KVMotion::setAnimationsEnabled(state.range(0) != 0);
    graph.setValues(history(6e6, 4e6));
    paintFrames(state, graph);
    KVMotion::setAnimationsEnabled(false);
}
BENCHMARK(BM_BarGraphFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NumericTextFrame(benchmark::State& state)
{
    KVNumericText text("12.4", KVFont::display(), KVColor::purple);
    text.resize(text.sizeHint());
    paintFrames(state, text);
}
BENCHMARK(BM_NumericTextFrame)->Unit(benchmark::kMicrosecond);

// A tick in Large Files at 10,000 files (the first half ticked): the screen
// fed as the root view feeds it, one row's tick asked for through the call
// the row's click makes, the stand-in store passing the selection back, then
// layout and paint. The selection figures are kept per tick; what is left is
// the list's own update of its rows.
void BM_LargeFilesToggleOneFile(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(true);
    const int count = int(state.range(0));
    QList<LargeFile> files;
    QSet<FilePath> selection;
    for (int i = 0; i < count; ++i) {
        const QByteArray path = "/home/ann/Videos/clip-" + QByteArray::number(i) + ".mkv";
        files.append(LargeFile(FilePath(path), std::nullopt, 10'000'000'000 - qint64(i) * 100'000, std::nullopt,
                               LargeFileKind::video));
        if (i < count / 2)
            selection.insert(FilePath(path));
    }
    QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
    ManualClock clock(now);
    LargeFilesView view(DesktopActions(), clock, FilePath("/home/ann"));
    const LargeFilesStore::Phase phase = LargeFilesStore::Ready{now};
    QObject::connect(&view, &LargeFilesView::selectionChangeRequested, [&](const QSet<FilePath>& next) {
        selection = next;
        view.setInputs(phase, files, 0, selection);
    });
    view.resize(1100, 700);
    view.show();
    view.setInputs(phase, files, 0, selection);
    runEventLoopFor(500);
    const int row = count / 2;
    qint64 longest = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        emit view.list()->rowActivated(row, RowListView::Part::checkbox);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed());
    }
    state.counters["longest ms"] = double(longest) / 1e6;
    state.counters["files"] = count;
}
BENCHMARK(BM_LargeFilesToggleOneFile)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<TimingApplication>(argc, argv, true);
}
