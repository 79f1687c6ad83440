#pragma once

#include <QByteArray>
#include <QProcess>

// How a run of the program ended: its status (-1 for a crash or an abort,
// and for a run that never ended) and what it wrote, each stream apart.
struct ProgramOutcome {
    int status = -1;
    QByteArray output;
    QByteArray errors;

    // The outcome of `process`, which has ended.
    static ProgramOutcome of(QProcess& process)
    {
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
};
