#include "ThreadPriority.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadPriority {
namespace {

constexpr int ioprioWhoProcess = 1; // IOPRIO_WHO_PROCESS: one thread, by id
constexpr int ioprioClassBestEffort = 2;
constexpr int ioprioClassIdle = 3;
constexpr int ioprioClassShift = 13;

// On Linux the nice value belongs to the thread named by its id. A thread
// already lower stays as it is.
void lowerNiceTo(pid_t thread, int level)
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0 && nice < level)
        (void)::setpriority(PRIO_PROCESS, id_t(thread), level);
}

} // namespace

void setUserInitiated()
{
    lowerNiceTo(pid_t(::syscall(SYS_gettid)), 5);
}

void setUtility()
{
    const pid_t thread = pid_t(::syscall(SYS_gettid));
    lowerNiceTo(thread, 10);
    // A thread whose disk requests already wait for an idle disk keeps them there.
    const long ioPriority = ::syscall(SYS_ioprio_get, ioprioWhoProcess, thread);
    if (ioPriority >= 0 && (ioPriority >> ioprioClassShift) == ioprioClassIdle)
        return;
    (void)::syscall(SYS_ioprio_set, ioprioWhoProcess, thread, (ioprioClassBestEffort << ioprioClassShift) | 7);
}

} // namespace ThreadPriority
