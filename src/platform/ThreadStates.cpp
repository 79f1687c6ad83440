/*
 * Tells whether a worker's thread is in uninterruptible sleep. Workers publish their thread ids
 * through atomics, because a different thread may look them up.
 */
#include "ThreadStates.h"

#include <QByteArray>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

ThreadStates::ThreadStates(int workers) : threadIds(new std::atomic<pid_t>[size_t(workers)]), files(size_t(workers), -1)
{
    for (int worker = 0; worker < workers; ++worker)
        threadIds[size_t(worker)].store(0);
}

ThreadStates::~ThreadStates()
{
    for (int fd : files) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ThreadStates::enrol(int worker)
{
    threadIds[size_t(worker)].store(pid_t(::syscall(SYS_gettid)));
}

bool ThreadStates::waitsInKernel(int worker)
{
    const pid_t thread = threadIds[size_t(worker)].load();
    if (thread <= 0)
        return false;
    // This cache is plain data, hence the single looking thread. Once open, the file stays tied to
    // the thread enrolled at that time.
    int& fd = files[size_t(worker)];
    if (fd < 0) {
        const QByteArray path = "/proc/self/task/" + QByteArray::number(thread) + "/stat";
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
    }
    char text[512];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    if (length <= 0)
        return false;
    return isUninterruptibleSleep(QByteArrayView(text, length));
}

bool ThreadStates::isUninterruptibleSleep(QByteArrayView statText)
{
    // In "42 (a) b) D 1" the last ")" is the one after b, and the state follows one space later.
    const qsizetype close = statText.lastIndexOf(')');
    return close >= 0 && close + 2 < statText.size() && statText[close + 1] == ' ' && statText[close + 2] == 'D';
}
