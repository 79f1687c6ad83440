// The Overview at rest: the real application (environment, KuvroApp, one
// main window on the Overview) with the system monitor sampling the real
// counters once a second, left alone for a while after it has settled.
// Reported over the measured span:
//  - cpu %: the process's user + system processor time, as a percentage of
//    one core (every thread; target below 0.5);
//  - frames/s: repaints of the window (update requests it handled);
//  - paints/s: widgets painted, and kpx/s the thousands of pixels they were
//    asked to paint;
//  - wakeups/s: voluntary context switches of every thread of the process
//    (each is a thread going to sleep until something wakes it);
//  - timers/s: timer events handled on the main thread;
//  - samples/s: monitor samples (about 1: the monitor was live).
// The label gives the load average at the end, the figure to read the
// others by on a shared machine.
//
// Painting is offscreen unless QT_QPA_PLATFORM names a platform: run under
// `xvfb-run -a env QT_QPA_PLATFORM=xcb` to count a real window system's
// flushes as well. Argument: the measured span in seconds. Environment:
//  - KUVRO_BENCH_PAINTS=1 lists the kinds of widget painted and of object
//    whose timers fired;
//  - KUVRO_BENCH_PICTURES=<folder> saves the window after a sample, frame by
//    frame, as PNG files;
//  - KUVRO_BENCH_TAB=<tab title> leaves that tab at rest instead ("Storage";
//    the monitor samples all the same).

#include "design/KVMotion.h"
#include "design/KVNavTab.h"
#include "measurement/SystemMonitor.h"
#include "platform/JsonFilePreferences.h"
#include "settings/AppConfiguration.h"
#include "settings/AppResources.h"
#include "settings/ApplicationStyle.h"
#include "shell/AppEnvironment.h"
#include "shell/KuvroApp.h"
#include "shell/MainWindow.h"
#include "WidgetBenchmarks.h"
#include "EventLoopTime.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>

namespace {

// What the process has used so far.
struct Usage {
    double cpuSeconds = 0.0;
    long contextSwitches = 0;

    static Usage now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
        return Usage{seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
    }
};

// Counts what the main thread handles: repaints of top-level windows,
// widget paints and their area, timer events.
class EventCounter : public QObject {
public:
    // Whether to tell paints and timers apart by kind (costs a little more).
    bool byKind = false;

    void reset()
    {
        frames = paints = timers = 0;
        paintsByClass.clear();
        timersByClass.clear();
        paintedPixels = 0.0;
    }

    long frames = 0;
    long paints = 0;
    double paintedPixels = 0.0;
    long timers = 0;
    QHash<const QMetaObject*, long> paintsByClass;
    QHash<const QMetaObject*, long> timersByClass;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
                ++frames;
            break;
        case QEvent::Paint:
            if (object->isWidgetType()) {
                ++paints;
                if (byKind)
                    paintsByClass[object->metaObject()] += 1;
                for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                    paintedPixels += double(rect.width()) * double(rect.height());
            }
            break;
        case QEvent::Timer:
            ++timers;
            if (byKind) {
                // A QTimer's owner says more than the timer itself.
                const QObject* owner = object->parent() && qobject_cast<QTimer*>(object) ? object->parent() : object;
                timersByClass[owner->metaObject()] += 1;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(object, event);
    }
};

void printByKind(const char* heading, const QHash<const QMetaObject*, long>& counts)
{
    std::fprintf(stderr, "%s\n", heading);
    QMap<QString, long> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted[QString::fromLatin1(it.key()->className())] += it.value();
    for (auto it = sorted.cbegin(); it != sorted.cend(); ++it)
        std::fprintf(stderr, "%8ld %s\n", it.value(), qPrintable(it.key()));
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("load ?");
    return QStringLiteral("load ") + QString::fromLatin1(file.readLine().split(' ').mid(0, 3).join(' '));
}

void BM_OverviewIdle(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    // An empty home of its own, so the walks at launch end at once and the
    // preferences file is a fresh one.
    QTemporaryDir home;
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_CONFIG_HOME", homePath + "/.config");
    qputenv("XDG_CACHE_HOME", homePath + "/.cache");
    qputenv("XDG_DATA_HOME", homePath + "/.local/share");
    JsonFilePreferences preferences(home.filePath(QStringLiteral("kuvro.json")));
    AppEnvironment environment(preferences);
    KuvroApp kuvro(environment, AppConfiguration::current());
    // KUVRO_BENCH_TAB=<title>: another tab at rest ("Storage").
    const KVNavTab tab =
        KVNavTab::fromRawValue(qEnvironmentVariable("KUVRO_BENCH_TAB")).value_or(KVNavTab(KVNavTab::overview));
    MainWindow* window = kuvro.openWindow(tab);
    SystemMonitor& monitor = environment.systemMonitor();
    long samples = 0;
    QObject::connect(&monitor, &SystemMonitor::samplesChanged, &monitor, [&samples] { ++samples; });
    // The launch's walks end and the charts fill with a few samples.
    runEventLoopFor(5000);
    if (!monitor.isRunning()) {
        state.SkipWithError("the monitor is not sampling");
        return;
    }

    EventCounter counter;
    counter.byKind = qEnvironmentVariableIsSet("KUVRO_BENCH_PAINTS");
    for (auto _ : state) {
        samples = 0;
        counter.reset();
        qApp->installEventFilter(&counter);
        const int writesBefore = preferences.writeCount();
        const Usage before = Usage::now();
        QElapsedTimer clock;
        clock.start();
        runEventLoopFor(seconds * 1000);
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        const Usage after = Usage::now();
        qApp->removeEventFilter(&counter);
        state.SetIterationTime(elapsed);
        state.counters["cpu %"] = (after.cpuSeconds - before.cpuSeconds) / elapsed * 100.0;
        state.counters["frames/s"] = double(counter.frames) / elapsed;
        state.counters["paints/s"] = double(counter.paints) / elapsed;
        state.counters["kpx/s"] = counter.paintedPixels / 1000.0 / elapsed;
        state.counters["wakeups/s"] = double(after.contextSwitches - before.contextSwitches) / elapsed;
        state.counters["timers/s"] = double(counter.timers) / elapsed;
        state.counters["samples/s"] = double(samples) / elapsed;
        state.counters["pref writes"] = double(preferences.writeCount() - writesBefore);
    }
    state.SetLabel(loadAverage().toStdString());
    // KUVRO_BENCH_PICTURES=<folder>: the window at rest and in the frames
    // after a sample, as PNG files to look at.
    if (const QString folder = qEnvironmentVariable("KUVRO_BENCH_PICTURES"); !folder.isEmpty()) {
        QEventLoop wait;
        QObject::connect(&monitor, &SystemMonitor::samplesChanged, &wait, &QEventLoop::quit);
        wait.exec();
        for (int frame = 0; frame < 8; ++frame) {
            window->grab().save(folder + QStringLiteral("/overview-%1.png").arg(frame));
            runEventLoopFor(KVMotion::smallMotionFrameMs);
        }
    }
    // KUVRO_BENCH_PAINTS=1: which kinds of widget were painted, and whose
    // timers fired, how often.
    if (counter.byKind) {
        printByKind("paints:", counter.paintsByClass);
        printByKind("timers:", counter.timersByClass);
    }
    window->close();
    preferences.flush();
}
BENCHMARK(BM_OverviewIdle)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, true, [] {
        ApplicationStyle::install();
        AppResources::initialize();
    });
}
