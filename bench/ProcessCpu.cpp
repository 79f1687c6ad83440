/*
 * Sums the run time of another process's threads from procfs.
 */
#include "ProcessCpu.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

std::optional<double> cpuSecondsOf(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    // A thread that ended since the listing fails to open, or reads as empty, and adds nothing to
    // the sum.
    qint64 nanoseconds = 0;
    for (const QString& thread : threads) {
        QFile schedstat(tasks.filePath(thread + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            nanoseconds += schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return double(nanoseconds) / 1e9;
}
