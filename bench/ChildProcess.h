#pragma once

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

// Runs work in a process of its own, so its peak memory can be read apart
// from the benchmark's (which holds the generated tree's bookkeeping).
namespace ChildProcess {

// What a finished child used.
struct Usage {
    long peakKiB = -1;     // -1: it could not be started
    double cpuSeconds = 0; // user and system time, all threads
};

// Runs a program to its end with its output thrown away.
Usage runTool(const std::vector<QByteArray>& arguments);

// The user and system time this process has used so far, all threads.
double processCpuSeconds();

// Runs `work` in a process forked from this one; the child's peak memory in
// KiB. The child ends right after `work`, with no cleanup.
long peakMemoryOf(const std::function<void()>& work);

double mebibytes(long kilobytes);

// Times a program once per iteration and reports its peak memory ("peak
// MiB") and its processor time per run ("CPU ms/run", all threads); the
// benchmark fails when the program cannot be started.
void timeTool(benchmark::State& state, const std::vector<QByteArray>& arguments);

}
