#pragma once

#include "EndsWithTest.h"
#include "EventLoop.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// A helper program a test starts that writes one line once it is ready (a bus
// address, a display number) and runs until the value goes.
class ReadyProcess {
public:
    ReadyProcess() = default;
    ~ReadyProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    ReadyProcess(const ReadyProcess&) = delete;
    ReadyProcess& operator=(const ReadyProcess&) = delete;

    // Starts `program` and waits for its first line on standard output,
    // which it answers without the line end; empty when the program did not
    // start or say a line.
    QByteArray start(const QString& program, const QStringList& arguments)
    {
        endWithTheTest(process);
        process.start(program, arguments);
        if (!process.waitForStarted() || !EventLoop::spinUntil([&] { return process.canReadLine(); }))
            return {};
        return process.readLine().trimmed();
    }

private:
    QProcess process;
};
