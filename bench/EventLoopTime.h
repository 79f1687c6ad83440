#pragma once

#include <QEventLoop>
#include <QTimer>
#include <ctime>

// The event loop as the program runs it, for `milliseconds`: waiting while
// there is nothing to do.
inline void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// This thread's processor time: what a step costs the interface thread,
// apart from the wait for a busy machine's processors.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
