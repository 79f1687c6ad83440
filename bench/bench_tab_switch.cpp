// Click to paint on a tab switch: a real root view in an offscreen window
// (an empty home, so the walks at launch end at once), the navigation bar's
// tabs chosen in turn as a click chooses them, each switch timed from the
// choice until the window has painted the new screen (the posted layout and
// paint events handled). Reported per target tab: the median and the
// longest switch (target: a median of at most 16 ms), and the median of the
// interface thread's processor time per switch (the figure to compare on a
// busy machine).
//
// - BM_TabSwitch: switches back and forth in a settled window.
// - BM_FirstSwitchAfterLaunch: the first switch from the Overview, one
//   second after a new window's first frame (each iteration a new window).
// - BM_ResidentAfterSettling: the process's resident memory with a window
//   open after every tab has been visited and the window has settled, and
//   its growth over a window that visited none.
//
// Painting is offscreen (QT_QPA_PLATFORM=offscreen unless set).

#include "design/KVMotion.h"
#include "design/KVNavBar.h"
#include "platform/MemoryPreferences.h"
#include "shell/AppEnvironment.h"
#include "shell/AppRootView.h"
#include "EventLoopTime.h"
#include "Median.h"
#include "RootWindow.h"
#include "WidgetBenchmarks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Notes the first paint of a widget or of any widget inside it.
class PaintWatch : public QObject {
public:
    QWidget* watched = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()
            && (object == watched || watched->isAncestorOf(static_cast<QWidget*>(object))))
            painted = true;
        return QObject::eventFilter(object, event);
    }
};

// Resident set size of this process, in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

struct Switch {
    double milliseconds = 0.0;
    double cpuMilliseconds = 0.0;
    bool painted = false;
};

// Chooses `target` as a click does and waits until the new screen has been
// painted.
Switch timeSwitch(AppRootView& root, KVNavTab target)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuMilliseconds();
    emit root.navBar()->tabSelected(target);
    // The layout and the paint the choice posted, until the new screen has
    // been painted.
    PaintWatch watch;
    watch.watched = root.currentScreen();
    qApp->installEventFilter(&watch);
    for (int turn = 0; turn < 20 && !watch.painted; ++turn)
        QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&watch);
    return {double(clock.nsecsElapsed()) / 1e6, threadCpuMilliseconds() - cpuBefore, watch.painted};
}

// Argument: the tab switched to, from the tab before it in the bar (the
// Overview from Apps).
void BM_TabSwitch(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(true);
    const QList<KVNavTab>& tabs = KVNavTab::allCases();
    const KVNavTab target = tabs.at(int(state.range(0)));
    const KVNavTab before = tabs.at((int(state.range(0)) + tabs.size() - 1) % tabs.size());
    state.SetLabel(target.rawValue().toStdString());
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    MemoryPreferences preferences;
    {
        AppEnvironment environment(preferences);
        RootWindow window(environment, before);
        AppRootView* root = window.root;
        // Visit every tab once, then let the launch settle.
        for (KVNavTab tab : tabs) {
            root->select(tab);
            runEventLoopFor(200);
        }
        root->select(before);
        runEventLoopFor(1000);

        std::vector<double> switches;
        std::vector<double> cpu;
        for (auto _ : state) {
            const Switch timed = timeSwitch(*root, target);
            if (!timed.painted) {
                state.SkipWithError("the new screen was not painted");
                break;
            }
            cpu.push_back(timed.cpuMilliseconds);
            state.SetIterationTime(timed.milliseconds / 1e3);
            switches.push_back(timed.milliseconds);
            state.PauseTiming();
            runEventLoopFor(300);
            root->select(before);
            runEventLoopFor(300);
            state.ResumeTiming();
        }
        if (!switches.empty()) {
            state.counters["median ms"] = median(switches);
            state.counters["longest ms"] = *std::max_element(switches.begin(), switches.end());
            state.counters["median cpu ms"] = median(cpu);
        }
    }
}
BENCHMARK(BM_TabSwitch)
    ->DenseRange(0, KVNavTab::caseCount - 1)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Argument: the tab switched to from the Overview.
void BM_FirstSwitchAfterLaunch(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(true);
    const KVNavTab target = KVNavTab::allCases().at(int(state.range(0)));
    state.SetLabel(target.rawValue().toStdString());
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    MemoryPreferences preferences;
    AppEnvironment environment(preferences);
    std::vector<double> switches;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<RootWindow>(environment, KVNavTab::overview);
        runEventLoopFor(1000);
        state.ResumeTiming();
        const Switch timed = timeSwitch(*window->root, target);
        if (!timed.painted) {
            state.SkipWithError("the new screen was not painted");
            break;
        }
        state.SetIterationTime(timed.milliseconds / 1e3);
        switches.push_back(timed.milliseconds);
        state.PauseTiming();
        window.reset();
        runEventLoopFor(100);
        state.ResumeTiming();
    }
    if (!switches.empty()) {
        state.counters["median ms"] = median(switches);
        state.counters["longest ms"] = *std::max_element(switches.begin(), switches.end());
    }
}
BENCHMARK(BM_FirstSwitchAfterLaunch)
    ->DenseRange(1, KVNavTab::caseCount - 1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ResidentAfterSettling(benchmark::State& state)
{
    KVMotion::setAnimationsEnabled(true);
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    MemoryPreferences preferences;
    AppEnvironment environment(preferences);
    for (auto _ : state) {
        RootWindow window(environment, KVNavTab::overview);
        runEventLoopFor(1500);
        const double unvisited = residentMiB();
        for (KVNavTab tab : KVNavTab::allCases()) {
            window.root->select(tab);
            runEventLoopFor(300);
        }
        window.root->select(KVNavTab::overview);
        runEventLoopFor(1500);
        const double settled = residentMiB();
        state.counters["resident MiB"] = settled;
        state.counters["growth over unvisited MiB"] = settled - unvisited;
    }
}
BENCHMARK(BM_ResidentAfterSettling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, true);
}
