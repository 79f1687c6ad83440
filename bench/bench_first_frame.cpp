// The time from the start of the kuvro program (before its exec) to its first
// frame on the screen: the first picture drawn into its main window, as the
// X server reports it (damage), on a private Xvfb with no window manager.
// Each launch has the same home folder and runtime folder (the first, untimed
// launch makes its preferences); it is ended after its first frame.
// "median ms" and "min ms" are over the timed launches (15); "CPU ms" is
// the median processor time the program used up to its first frame (all its
// threads), which depends less on the machine's load.
//
// KUVRO_PROGRAM names another program to time (default: the kuvro built
// beside this benchmark).

#include "KuvroProgram.h"
#include "LaunchedProgram.h"
#include "Median.h"
#include "ProcessCpu.h"
#include "PrivateDisplay.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int firstFrameTimeoutMilliseconds = 20'000;

PrivateDisplay* display = nullptr;

void firstFrameFromExec(benchmark::State& state)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    const LaunchedProgram::Options options{kuvroProgramPath(), display->name(), home.path().toLocal8Bit(),
                                           runtime.path().toLocal8Bit()};
    {
        LaunchedProgram first(options);
        if (first.waitForFirstFrame(firstFrameTimeoutMilliseconds) < 0) {
            state.SkipWithError("the program showed no frame");
            return;
        }
    }
    std::vector<double> times;
    std::vector<double> processorTimes;
    for (auto _ : state) {
        LaunchedProgram program(options);
        const double milliseconds = program.waitForFirstFrame(firstFrameTimeoutMilliseconds);
        if (milliseconds < 0) {
            state.SkipWithError("the program showed no frame");
            return;
        }
        state.SetIterationTime(milliseconds / 1000);
        times.push_back(milliseconds);
        processorTimes.push_back(cpuSecondsOf(program.pid()).value_or(0) * 1000);
        state.PauseTiming();
        program.end();
        state.ResumeTiming();
    }
    state.counters["median ms"] = median(times);
    state.counters["min ms"] = *std::min_element(times.begin(), times.end());
    state.counters["CPU ms"] = median(processorTimes);
}
BENCHMARK(firstFrameFromExec)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrivateDisplay privateDisplay;
    if (!privateDisplay.isRunning()) {
        std::fputs("Xvfb could not be started (scripts/setup installs it)\n", stderr);
        return 1;
    }
    display = &privateDisplay;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
