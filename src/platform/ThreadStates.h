#pragma once

#include <QByteArrayView>
#include <atomic>
#include <memory>
#include <sys/types.h>
#include <vector>

// Whether the threads of a walk's workers sleep in the kernel without being
// interruptible: what a thread waiting for the disk does. Each worker enrols
// its thread from that thread; the looks read the thread's stat file in
// /proc, which stays open and is read again from its start at every look.
class ThreadStates {
public:
    explicit ThreadStates(int workers);
    ~ThreadStates();
    ThreadStates(const ThreadStates&) = delete;
    ThreadStates& operator=(const ThreadStates&) = delete;

    // Records the calling thread as the thread of `worker`.
    void enrol(int worker);
    // Whether the thread of `worker` is in uninterruptible sleep now; false
    // before it enrolled or when its state cannot be read. One thread looks.
    bool waitsInKernel(int worker);

    // Whether a thread's stat text ("tid (name) S ...") gives the state "D",
    // uninterruptible sleep. The name may hold anything, ")" included: the
    // state follows its last ")".
    static bool isUninterruptibleSleep(QByteArrayView statText);

private:
    std::unique_ptr<std::atomic<pid_t>[]> threadIds; // by worker; 0: not enrolled yet
    std::vector<int> files;                          // by worker; -1: not open yet
};
