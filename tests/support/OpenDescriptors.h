#pragma once

#include <QDir>
#include <QString>

// How many file descriptors this process has open now.
inline int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}
