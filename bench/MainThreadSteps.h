#pragma once

#include <QApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <ctime>

// A QApplication that times every piece of work its main thread does in one
// go: each event it hands out from the event loop (a posted call, a timer, a
// paint, input), and each step a benchmark runs itself through step(). Work
// nested inside one (an event sent while another is handled) belongs to it.
// The longest such step is how long the window could not answer anything.
class StepTimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    // The running application (one made by runWidgetBenchmarks with this type).
    static StepTimingApplication& running() { return *static_cast<StepTimingApplication*>(qApp); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth > 0)
            return QApplication::notify(receiver, event);
        // Both may be gone once handled (a deferred delete, a posted event).
        const char* className = receiver ? receiver->metaObject()->className() : "";
        const int type = event->type();
        const Start start = begin();
        const bool handled = QApplication::notify(receiver, event);
        end(start, className, type);
        return handled;
    }

    // Runs `work` as one step of the main thread.
    template <typename Work>
    void step(const char* name, Work&& work)
    {
        if (depth > 0) {
            work();
            return;
        }
        const Start start = begin();
        work();
        end(start, name, -1);
    }

    // Forgets the steps so far.
    void restart()
    {
        longestNanoseconds_ = 0;
        longestCpuNanoseconds_ = 0;
        totalNanoseconds_ = 0;
        totalCpuNanoseconds_ = 0;
        longestName.clear();
        longestEvent = 0;
    }
    // The longest step in real time and in the main thread's CPU time (on a
    // busy machine the real time holds waits for a processor too), and all
    // steps together, in nanoseconds; what the step of the most CPU time was.
    qint64 longestNanoseconds() const { return longestNanoseconds_; }
    qint64 longestCpuNanoseconds() const { return longestCpuNanoseconds_; }
    qint64 totalNanoseconds() const { return totalNanoseconds_; }
    qint64 totalCpuNanoseconds() const { return totalCpuNanoseconds_; }
    QString longestStep() const
    {
        return longestEvent < 0 ? longestName : longestName + QStringLiteral(" event ") + QString::number(longestEvent);
    }

    static qint64 threadCpuNanoseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

private:
    struct Start {
        std::chrono::steady_clock::time_point real;
        qint64 cpu = 0;
    };

    Start begin()
    {
        ++depth;
        return {std::chrono::steady_clock::now(), threadCpuNanoseconds()};
    }

    void end(const Start& start, const char* name, int eventType)
    {
        --depth;
        const qint64 real =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start.real).count();
        const qint64 cpu = threadCpuNanoseconds() - start.cpu;
        totalNanoseconds_ += real;
        totalCpuNanoseconds_ += cpu;
        longestNanoseconds_ = std::max(longestNanoseconds_, real);
        if (cpu > longestCpuNanoseconds_) {
            longestCpuNanoseconds_ = cpu;
            longestName = QString::fromLatin1(name);
            longestEvent = eventType;
        }
    }

    int depth = 0;
    qint64 longestNanoseconds_ = 0;
    qint64 longestCpuNanoseconds_ = 0;
    qint64 totalNanoseconds_ = 0;
    qint64 totalCpuNanoseconds_ = 0;
    QString longestName;
    int longestEvent = 0;
};
