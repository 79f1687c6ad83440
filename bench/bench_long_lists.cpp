// The long lists of the window (Large Files, Apps, the cleanup results) at
// 20, 2,000, 10,000 and 100,000 rows, driven the way the window drives them: the view
// is fed through setInputs, shown in a top-level window of the main window's
// size (offscreen), and every posted event is handled after each step, as the
// event loop would before the next frame.
//
// For each list and size:
//  - first show: a new view, its inputs, shown and settled (coming back to a
//    tab builds a new view the same way);
//  - filter: "Videos" and back to "All types" (Large Files);
//  - sort: "Largest" and back to "All" (Apps);
//  - toggle: one row ticked or unticked, fed back through setInputs as the
//    store (Large Files) or the view model (cleanup results, with the
//    selection figures it keeps) does; for Large Files also a click on a
//    row's checkbox, the selection the view asks for passed straight back;
//  - tick all and back, collapse and expand (cleanup results);
//  - the Trash sheet with every file ticked (Large Files);
//  - hide and show: the shown view hidden and shown again;
//  - "longest ms": the longest single step of the main thread in the
//    timed part (each call the benchmark makes as the window would in one
//    event, and each event handled while it settles), in its CPU time;
//    "longest real ms" the same in real time (on a busy machine that holds
//    waits for a processor too);
//  - memory: how much the process's resident memory grew while the first
//    view was built and shown ("view MiB"), and its peak so far ("peak MiB").
//    (A forked child cannot show a view: the fork of a Qt program that has
//    started its threads hangs.)
//
// Targets at 10,000 rows: first show < 100 ms, filter or sort < 50 ms, toggle
// and hide-and-show < 16 ms, and each 10,000-row figure within twice the
// 20-row one. At 100,000 rows no step blocks the window longer than a frame
// (16 ms): "longest ms" stays under 16.

#include "design/KVMotion.h"
#include "design/KVTheme.h"
#include "engine/models/ScanResult.h"
#include "engine/models/SelectionSummary.h"
#include "measurement/InstalledApp.h"
#include "measurement/LargeFile.h"
#include "platform/ManualClock.h"
#include "screens/apps/AppsView.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/common/DesktopActions.h"
#include "design/KVSheetPresenter.h"
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesView.h"
#include "MainThreadSteps.h"
#include "WidgetBenchmarks.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int windowWidth = 1120;
constexpr int windowHeight = 760;

const FilePath home("/home/ann");

// A clock that stands still, so relative ages do not move during a run.
const ManualClock fixedClock(QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc()));

QList<LargeFile> largeFiles(int count)
{
    static const char* folders[] = {"Movies", "Downloads", "Documents", "Desktop", "Music", "Pictures"};
    QList<LargeFile> files;
    files.reserve(count);
    const QDateTime modified(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        const LargeFileKind kind = LargeFileKind::allCases().at(i % LargeFileKind::allCases().size());
        const QByteArray name = QByteArray("file-") + QByteArray::number(i) + (i % 4 == 0 ? ".mov" : ".bin");
        // Largest first, every one of them 100 MB or more (at 100,000 files too).
        files.append(LargeFile(home.appending(folders[i % 6]).appending(QByteArrayView(name)), std::nullopt,
                               qint64(200'000'000'000) - qint64(i) * 1'000'000, modified.addDays(-(i % 90)), kind));
    }
    return files;
}

QList<InstalledApp> installedApps(int count)
{
    QList<InstalledApp> apps;
    apps.reserve(count);
    const QDateTime opened(QDate(2026, 4, 20), QTime(8, 0), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        InstalledApp app;
        const QString name = QStringLiteral("App %1").arg(i, 5, 10, QLatin1Char('0'));
        app.id_ = FilePath("/Applications").appending(QByteArrayView((name + QStringLiteral(".app")).toUtf8()));
        app.name = name;
        app.version = QStringLiteral("1.%1").arg(i % 10);
        app.sizeBytes = qint64(1'000'000) * ((i * 7919) % 5000 + 1);
        app.lastOpenedAt = opened.addDays(-(i % 60));
        apps.append(app);
    }
    return apps;
}

ScanResult scanResult(int count)
{
    ScanResult result;
    result.duration = 4.0;
    const QDateTime modified(QDate(2026, 3, 4), QTime(9, 30), QTimeZone::utc());
    for (int i = 0; i < count; ++i) {
        const CleanCategory category = CleanCategory::allCases().at(i % CleanCategory::caseCount);
        const QString name = QStringLiteral("found-item-%1.bin").arg(i, 5, 10, QLatin1Char('0'));
        result.items.append(CleanItem(QUuid::createUuid(), FilePath(QByteArray("/home/ann/Downloads/") + name.toUtf8()),
                                      name, 1'000'000 + (count - i) * 1000, std::nullopt, modified, category,
                                      QStringLiteral("Not opened in 45 days"), CleanupStrategy::moveToTrash, false));
    }
    return result;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs `work` as one step of the main thread, as one event of the window would.
template <typename Work>
void step(Work&& work)
{
    StepTimingApplication::running().step("call", std::forward<Work>(work));
}

// The longest step of the main thread from here on, reported when the
// benchmark ends.
class LongestStep {
public:
    explicit LongestStep(benchmark::State& state) : counted(state) { StepTimingApplication::running().restart(); }
    ~LongestStep()
    {
        const StepTimingApplication& steps = StepTimingApplication::running();
        counted.counters["longest ms"] = double(steps.longestCpuNanoseconds()) / 1e6;
        counted.counters["longest real ms"] = double(steps.longestNanoseconds()) / 1e6;
        counted.SetLabel(("step " + steps.longestStep()).toStdString());
    }

private:
    benchmark::State& counted;
};

// A top-level window holding one screen, as the main window holds the tab's.
struct Window {
    Window()
    {
        frame.resize(windowWidth, windowHeight);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void place(QWidget* screen)
    {
        step([&] {
            frame.layout()->addWidget(screen);
            frame.show();
            frame.layout()->activate();
        });
        settle();
    }
    void hideAndShow(QWidget* screen)
    {
        step([&] { screen->hide(); });
        settle();
        step([&] {
            screen->show();
            frame.layout()->activate();
        });
        settle();
    }
    QWidget frame;
};

LargeFilesView* showLargeFiles(Window& window, const QList<LargeFile>& files, const QSet<FilePath>& selection)
{
    LargeFilesView* view = nullptr;
    step([&] {
        view = new LargeFilesView(DesktopActions(), fixedClock, home);
        view->setInputs(LargeFilesStore::Ready{fixedClock.now()}, files, 0, selection);
    });
    window.place(view);
    return view;
}

AppsView* showApps(Window& window, const QList<InstalledApp>& apps)
{
    AppsView* view = nullptr;
    step([&] {
        view = new AppsView(DesktopActions(), fixedClock, home);
        view->setInputs(InstalledAppsStore::Ready{}, apps);
    });
    window.place(view);
    return view;
}

// The results view in a scrolling column, as the Cleanup screen shows it.
QWidget* showResults(Window& window, const ScanResult& result, CleanupResultsView*& view)
{
    QScrollArea* area = nullptr;
    step([&] {
        area = new QScrollArea;
        area->setWidgetResizable(true);
        // The view keeps a reference to its desktop actions: they must outlive it.
        static const DesktopActions noDesktop;
        view = new CleanupResultsView(result, false, noDesktop, home);
        area->setWidget(view);
    });
    window.place(area);
    return area;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// `show` builds and shows a view in the window it returns; the memory is
// read while the view is on screen.
void reportMemory(benchmark::State& state, const std::function<std::unique_ptr<Window>()>& show)
{
    const long before = statusKiB("VmRSS");
    const std::unique_ptr<Window> shown = show();
    state.counters["view MiB"] = double(statusKiB("VmRSS") - before) / 1024.0;
    state.counters["peak MiB"] = double(statusKiB("VmHWM")) / 1024.0;
    state.counters["rows"] = double(state.range(0));
}

// Large Files ---------------------------------------------------------------

void BM_LargeFiles_FirstShow(benchmark::State& state)
{
    const QList<LargeFile> files = largeFiles(int(state.range(0)));
    reportMemory(state, [&] {
        auto window = std::make_unique<Window>();
        showLargeFiles(*window, files, {});
        return window;
    });
    const LongestStep longest(state);
    for (auto _ : state) {
        Window window;
        benchmark::DoNotOptimize(showLargeFiles(window, files, {}));
        state.PauseTiming();
        window.frame.hide();
        state.ResumeTiming();
    }
}

void BM_LargeFiles_VideosThenAllTypes(benchmark::State& state)
{
    const QList<LargeFile> files = largeFiles(int(state.range(0)));
    Window window;
    LargeFilesView* view = showLargeFiles(window, files, {});
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] { view->setKindFilter(LargeFileKind::video); });
        settle();
        step([&] { view->setKindFilter(std::nullopt); });
        settle();
    }
}

void BM_LargeFiles_ToggleOne(benchmark::State& state)
{
    const QList<LargeFile> files = largeFiles(int(state.range(0)));
    Window window;
    QSet<FilePath> selection;
    LargeFilesView* view = showLargeFiles(window, files, selection);
    const FilePath middle = files.at(files.size() / 2).id_;
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] {
            if (!selection.remove(middle))
                selection.insert(middle);
            view->setInputs(LargeFilesStore::Ready{fixedClock.now()}, files, 0, selection);
        });
        settle();
    }
}

// One row's checkbox clicked, as the window does it: the view asks for the
// new selection, which comes straight back through setInputs (as the store
// passes it on), the first tick over the list included.
void BM_LargeFiles_ClickOne(benchmark::State& state)
{
    const QList<LargeFile> files = largeFiles(int(state.range(0)));
    Window window;
    LargeFilesView* view = showLargeFiles(window, files, {});
    QObject::connect(view, &LargeFilesView::selectionChangeRequested, view, [&](const QSet<FilePath>& selection) {
        view->setInputs(LargeFilesStore::Ready{fixedClock.now()}, files, 0, selection);
    });
    const int middle = int(files.size() / 2);
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] { view->list()->activate(middle, RowListView::Part::checkbox); });
        settle();
    }
}

// Every file ticked, then the selection bar's "Move to Trash": the sheet
// comes up over the list, and is cancelled.
void BM_LargeFiles_TrashSheetForAll(benchmark::State& state)
{
    const QList<LargeFile> files = largeFiles(int(state.range(0)));
    QSet<FilePath> all;
    for (const LargeFile& file : files)
        all.insert(file.id_);
    Window window;
    LargeFilesView* view = showLargeFiles(window, files, all);
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] { view->moveToTrashButton()->click(); });
        settle();
        state.PauseTiming();
        step([&] { view->sheetPresenter()->setItem(std::nullopt); });
        settle();
        state.ResumeTiming();
    }
}

void BM_LargeFiles_HideAndShow(benchmark::State& state)
{
    const QList<LargeFile> files = largeFiles(int(state.range(0)));
    Window window;
    LargeFilesView* view = showLargeFiles(window, files, {});
    const LongestStep longest(state);
    for (auto _ : state)
        window.hideAndShow(view);
}

// Apps ----------------------------------------------------------------------

void BM_Apps_FirstShow(benchmark::State& state)
{
    const QList<InstalledApp> apps = installedApps(int(state.range(0)));
    reportMemory(state, [&] {
        auto window = std::make_unique<Window>();
        showApps(*window, apps);
        return window;
    });
    const LongestStep longest(state);
    for (auto _ : state) {
        Window window;
        benchmark::DoNotOptimize(showApps(window, apps));
        state.PauseTiming();
        window.frame.hide();
        state.ResumeTiming();
    }
}

void BM_Apps_LargestThenAll(benchmark::State& state)
{
    const QList<InstalledApp> apps = installedApps(int(state.range(0)));
    Window window;
    AppsView* view = showApps(window, apps);
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] { view->setSort(AppsSort::largest); });
        settle();
        step([&] { view->setSort(AppsSort::all); });
        settle();
    }
}

// One application's size arrives, as the store measures them one by one.
void BM_Apps_OneSizeArrives(benchmark::State& state)
{
    QList<InstalledApp> apps = installedApps(int(state.range(0)));
    Window window;
    AppsView* view = showApps(window, apps);
    const qsizetype middle = apps.size() / 2;
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] {
            apps[middle].sizeBytes = *apps[middle].sizeBytes + 4096;
            view->setInputs(InstalledAppsStore::Ready{}, apps);
        });
        settle();
    }
}

void BM_Apps_HideAndShow(benchmark::State& state)
{
    const QList<InstalledApp> apps = installedApps(int(state.range(0)));
    Window window;
    AppsView* view = showApps(window, apps);
    const LongestStep longest(state);
    for (auto _ : state)
        window.hideAndShow(view);
}

// Cleanup results -----------------------------------------------------------

void BM_CleanupResults_FirstShow(benchmark::State& state)
{
    const ScanResult result = scanResult(int(state.range(0)));
    reportMemory(state, [&] {
        auto window = std::make_unique<Window>();
        CleanupResultsView* view = nullptr;
        showResults(*window, result, view);
        return window;
    });
    const LongestStep longest(state);
    for (auto _ : state) {
        Window window;
        CleanupResultsView* view = nullptr;
        benchmark::DoNotOptimize(showResults(window, result, view));
        state.PauseTiming();
        window.frame.hide();
        state.ResumeTiming();
    }
}

// Results shown from a scan of `count` items, with the selection figures and
// the findings as the window's view model keeps them: a copy of their own
// (the list shares the other), so that changing them copies nothing.
struct ShownFindings {
    explicit ShownFindings(int count) : result(scanResult(count)), selection(SelectionSummary::of(result.items))
    {
        showResults(window, result, view);
        result.items.detach();
    }

    // Ticks or unticks `item` as the view model does, keeping the figures.
    void select(CleanItem& item, bool selected)
    {
        selection.selectionChanged(item, selected);
        item.setSelected(selected);
    }

    // Passes the changed findings on to the view.
    void pass() { view->setInputs(result, false, selection); }

    ScanResult result;
    SelectionSummary selection;
    Window window;
    CleanupResultsView* view = nullptr;
};

// As the window's view model toggles an item: the item changed in place in
// its result, the selection figures kept one change at a time, both passed on.
void BM_CleanupResults_ToggleOne(benchmark::State& state)
{
    ShownFindings shown(int(state.range(0)));
    const qsizetype middle = shown.result.items.size() / 2;
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] {
            CleanItem& item = shown.result.items[middle];
            shown.select(item, !item.isSelected());
            shown.pass();
        });
        settle();
    }
}

// "Tick all" and back on one category, as the view model does it: the
// category's items changed in place, the selection figures kept one change at
// a time, both passed on.
void BM_CleanupResults_TickAllAndBack(benchmark::State& state)
{
    ShownFindings shown(int(state.range(0)));
    const LongestStep longest(state);
    for (auto _ : state) {
        for (const bool select : {true, false}) {
            step([&] {
                for (CleanItem& item : shown.result.items) {
                    if (item.category() == CleanCategory::oldInstallers && item.isSelected() != select)
                        shown.select(item, select);
                }
                shown.pass();
            });
            settle();
        }
    }
}

// One category collapsed and expanded again, as its header's chevron does.
void BM_CleanupResults_CollapseAndExpand(benchmark::State& state)
{
    const ScanResult result = scanResult(int(state.range(0)));
    Window window;
    CleanupResultsView* view = nullptr;
    showResults(window, result, view);
    const LongestStep longest(state);
    for (auto _ : state) {
        step([&] { view->setCategoryExpanded(CleanCategory::oldInstallers, false); });
        settle();
        step([&] { view->setCategoryExpanded(CleanCategory::oldInstallers, true); });
        settle();
    }
}

void BM_CleanupResults_HideAndShow(benchmark::State& state)
{
    const ScanResult result = scanResult(int(state.range(0)));
    Window window;
    CleanupResultsView* view = nullptr;
    QWidget* area = showResults(window, result, view);
    const LongestStep longest(state);
    for (auto _ : state)
        window.hideAndShow(area);
}

// The sizes of the targets; KUVRO_BENCH_MAX_ROWS lowers the largest one
// (the hand-built lists took minutes at 10,000 rows).
void sizes(benchmark::internal::Benchmark* bench)
{
    const char* cap = std::getenv("KUVRO_BENCH_MAX_ROWS");
    const long most = cap ? std::atol(cap) : 100'000;
    for (long rows : {20L, 2'000L, 10'000L, 100'000L})
        if (rows <= most)
            bench->Arg(rows);
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LargeFiles_FirstShow)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_LargeFiles_VideosThenAllTypes)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_LargeFiles_ToggleOne)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_LargeFiles_ClickOne)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_LargeFiles_TrashSheetForAll)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_LargeFiles_HideAndShow)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_Apps_FirstShow)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_Apps_LargestThenAll)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_Apps_OneSizeArrives)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_Apps_HideAndShow)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_CleanupResults_FirstShow)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_CleanupResults_ToggleOne)->Apply(sizes)->Iterations(5);
BENCHMARK(BM_CleanupResults_TickAllAndBack)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_CleanupResults_CollapseAndExpand)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_CleanupResults_HideAndShow)->Apply(sizes)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks<StepTimingApplication>(argc, argv);
}
