#pragma once

#include "design/KVMotion.h"
#include "design/KVTheme.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The main() of a benchmark program that shows widgets: offscreen unless a
// platform is named, the design's theme installed, animations instant, then
// the benchmarks the command line picks.
inline int runWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    KVTheme::install();
    KVMotion::setAnimationsEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
