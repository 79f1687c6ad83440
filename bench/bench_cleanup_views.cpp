// The clean-up screen's views with a large scan: 5,000 found items in four
// categories. Builds the results view, toggles one item and one category,
// excludes items, and runs a 5,000-item clean-up's reports through the
// progress view. Widgets are laid out offscreen (QT_QPA_PLATFORM=offscreen is
// set here when the platform is not chosen).
//
// Targets: building within 300 ms; a toggle or an exclusion within one frame
// (16 ms); a progress report costing the same at the end of a run as at its
// start.

#include "FoundItems.h"

#include "design/KVMotion.h"
#include "design/KVTheme.h"
#include "engine/models/CleaningProgress.h"
#include "engine/models/ScanResult.h"
#include "screens/common/DesktopActions.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupProgressView.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "WidgetBenchmarks.h"

#include <QApplication>
#include <QDateTime>
#include <QLayout>
#include <QScrollArea>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int itemCount = 5000;
constexpr int contentWidth = 1072;

ScanResult largeResult()
{
    return foundItems(itemCount);
}

// Lets the view lay itself out and handle everything posted, as the event
// loop would before the next frame.
void settle(QWidget& view)
{
    if (view.layout())
        view.layout()->activate();
    QCoreApplication::processEvents();
}

// The results view in a scrolling area with a window's height, as the
// Cleanup screen shows it.
struct ShownResults {
    std::unique_ptr<QScrollArea> area;
    CleanupResultsView* view;
};

ShownResults shownView(const ScanResult& result, const DesktopActions& actions)
{
    ShownResults shown{std::make_unique<QScrollArea>(), nullptr};
    shown.area->setWidgetResizable(true);
    shown.view = new CleanupResultsView(result, false, actions, std::nullopt);
    shown.area->setWidget(shown.view);
    shown.area->resize(contentWidth, 800);
    shown.area->show();
    settle(*shown.view);
    return shown;
}

void BM_BuildResultsView(benchmark::State& state)
{
    const ScanResult result = largeResult();
    const DesktopActions actions;
    for (auto _ : state) {
        ShownResults shown = shownView(result, actions);
        benchmark::DoNotOptimize(shown.view);
        state.PauseTiming();
        shown.area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["items"] = itemCount;
}
BENCHMARK(BM_BuildResultsView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ToggleOneItem(benchmark::State& state)
{
    ScanResult result = largeResult();
    const DesktopActions actions;
    ShownResults shown = shownView(result, actions);
    CleanupResultsView* view = shown.view;
    const QUuid id = result.items.at(itemCount / 2).id();
    for (auto _ : state) {
        result.setItemSelected(id, !result.items.at(itemCount / 2).isSelected());
        view->setInputs(result, false);
        settle(*view);
    }
}
BENCHMARK(BM_ToggleOneItem)->Unit(benchmark::kMillisecond);

void BM_ToggleOneCategory(benchmark::State& state)
{
    ScanResult result = largeResult();
    const DesktopActions actions;
    ShownResults shown = shownView(result, actions);
    CleanupResultsView* view = shown.view;
    for (auto _ : state) {
        const bool select = !result.isCategoryFullySelected(CleanCategory::oldDownloads);
        result.setCategorySelected(CleanCategory::oldDownloads, select);
        view->setInputs(result, false);
        settle(*view);
    }
}
BENCHMARK(BM_ToggleOneCategory)->Unit(benchmark::kMillisecond);

// Each iteration excludes the next item; with at most a few hundred
// iterations the list stays at about 5,000 items.
void BM_ExcludeOneItem(benchmark::State& state)
{
    ScanResult result = largeResult();
    const DesktopActions actions;
    ShownResults shown = shownView(result, actions);
    CleanupResultsView* view = shown.view;
    qsizetype next = 0;
    for (auto _ : state) {
        result.items.removeAt(next);
        next = (next + 97) % result.items.size();
        view->setInputs(result, false);
        settle(*view);
    }
}
BENCHMARK(BM_ExcludeOneItem)->Unit(benchmark::kMillisecond)->Iterations(200);

// One report at position `state.range(0)` of a 5,000-item run: the view has
// already shown that many reports.
void BM_ProgressReportAt(benchmark::State& state)
{
    const ScanResult found = largeResult();
    CleaningProgress progress;
    progress.plan = found.items;
    const qsizetype before = state.range(0);
    CleanupProgressView view(progress);
    view.resize(contentWidth, 400);
    view.show();
    for (qsizetype i = 0; i < before; ++i) {
        progress.results.append({progress.plan.at(i), CleanupItemStatus::success(), 1000});
        view.setProgress(progress);
    }
    qsizetype i = before;
    for (auto _ : state) {
        progress.results.append({progress.plan.at(i % itemCount), CleanupItemStatus::success(), 1000});
        view.setProgress(progress);
        settle(view);
        state.PauseTiming();
        progress.results.removeLast();
        view.setProgress(progress);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgressReportAt)->Arg(0)->Arg(4999)->Unit(benchmark::kMicrosecond);

// The whole stream: 5,000 reports, each shown.
void BM_ProgressWholeRun(benchmark::State& state)
{
    const ScanResult found = largeResult();
    for (auto _ : state) {
        CleaningProgress progress;
        progress.plan = found.items;
        CleanupProgressView view(progress);
        view.resize(contentWidth, 400);
        view.show();
        for (qsizetype i = 0; i < itemCount; ++i) {
            progress.results.append({progress.plan.at(i), CleanupItemStatus::success(), 1000});
            view.setProgress(progress);
        }
        settle(view);
    }
    state.counters["reports"] = itemCount;
}
BENCHMARK(BM_ProgressWholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The summary of a 5,000-item clean-up with its list of removed items shown.
void BM_CompletedWithRemovedList(benchmark::State& state)
{
    const ScanResult found = largeResult();
    CleanupSummary summary;
    for (const CleanItem& item : found.items)
        summary.results.append({item, CleanupItemStatus::success(), item.recoverableSize()});
    for (auto _ : state) {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto* view = new CleanupCompletedView(summary, 500'000'000'000, std::nullopt);
        area.setWidget(view);
        area.resize(contentWidth, 800);
        area.show();
        view->setShowsRemoved(true);
        settle(*view);
    }
}
BENCHMARK(BM_CompletedWithRemovedList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
