#pragma once

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

// Runs work in a process of its own, so its peak memory can be read apart
// from the benchmark's (which holds the generated tree's bookkeeping).
namespace ChildProcess {

// Runs a program to its end with its output thrown away; its peak memory in
// KiB, or -1 when it could not be started.
long runTool(const std::vector<QByteArray>& arguments);

// Runs `work` in a process forked from this one; the child's peak memory in
// KiB. The child ends right after `work`, with no cleanup.
long peakMemoryOf(const std::function<void()>& work);

double mebibytes(long kilobytes);

// Times a program once per iteration and reports its peak memory
// ("peak MiB"); the benchmark fails when the program cannot be started.
void timeTool(benchmark::State& state, const std::vector<QByteArray>& arguments);

}
