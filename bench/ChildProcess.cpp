#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ChildProcess {

long runTool(const std::vector<QByteArray>& arguments)
{
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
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
    long peak = 0;
    for (auto _ : state)
        peak = runTool(arguments);
    if (peak < 0)
        state.SkipWithError((arguments.front() + " could not be started").constData());
    state.counters["peak MiB"] = mebibytes(peak);
}

}
