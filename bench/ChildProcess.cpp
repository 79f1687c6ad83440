/*
 * Measures child processes and this one through the kernel's resource records. runTool spawns a
 * program and collects it with wait4, which hands back that child's own usage; peakMemoryOf does
 * the same for a forked copy that runs a function. timeTool drives runTool from a benchmark loop
 * and turns the results into counters.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ChildProcess {

namespace {
double seconds(const struct timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}
}

Usage runTool(const std::vector<QByteArray>& arguments)
{
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    // posix_spawnp finds the end of the arguments by this null.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Failure comes back as the return value; the default Usage then returned has peakKiB −1,
    // which timeTool tests.
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return {};
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return {usage.ru_maxrss, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double processCpuSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakMemoryOf(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (work)
            work();
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

double mebibytes(long kilobytes)
{
    return double(kilobytes) / 1024.0;
}

void timeTool(benchmark::State& state, const std::vector<QByteArray>& arguments)
{
    Usage usage;
    double cpu = 0;
    for (auto _ : state) {
        usage = runTool(arguments);
        cpu += usage.cpuSeconds;
    }
    if (usage.peakKiB < 0)
        state.SkipWithError((arguments.front() + " could not be started").constData());
    state.counters["peak MiB"] = mebibytes(usage.peakKiB);
    // kAvgIterations divides the sum by the iterations: three runs using 0.6 s in all show 200 ms.
    state.counters["CPU ms/run"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

}
