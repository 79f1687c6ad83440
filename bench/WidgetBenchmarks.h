#pragma once

#include "design/KVMotion.h"
#include "design/KVTheme.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <functional>

// The main() of a benchmark program that shows widgets: offscreen unless a
// platform is named, an `Application` (a QApplication that may time what it
// handles) made, `prepare` run on it, the design's theme installed,
// animations on or instant as `animations` says, then the benchmarks the
// command line picks. 1 for an argument neither Qt nor the benchmarks know.
template <typename Application = QApplication>
int runWidgetBenchmarks(int argc, char** argv, bool animations = false, const std::function<void()>& prepare = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    if (prepare)
        prepare();
    KVTheme::install();
    KVMotion::setAnimationsEnabled(animations);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
