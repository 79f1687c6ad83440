#pragma once

#include <optional>
#include <sys/types.h>

// The processor time another process has used so far, in seconds: the sum
// over its threads still running of the time they ran
// (/proc/<pid>/task/*/schedstat, in nanoseconds); absent once it has ended.
std::optional<double> cpuSecondsOf(pid_t pid);
