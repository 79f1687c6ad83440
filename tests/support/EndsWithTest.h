#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// A program a test starts ends with the test program, even when that one
// aborts (a failed sanitizer check): it never outlives the run holding the
// test runner's output open.
inline void endWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
