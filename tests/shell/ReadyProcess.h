#pragma once

#include "EndsWithTest.h"
#include "EventLoop.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>

// A helper program a test starts that writes one line once it is ready (a bus
// address, a display number) and runs until the value goes.
class ReadyProcess {
public:
    // How long a helper may take to start and say its line: seconds on a
    // loaded machine. The wait ends as soon as the line is there.
    static constexpr std::chrono::seconds readyLimit{60};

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

    // Starts `program` and waits for its first line on standard output
    // (line(), without the line end); a failure says what did not come.
    ::testing::AssertionResult start(const QString& program, const QStringList& arguments)
    {
        endWithTheTest(process);
        process.start(program, arguments);
        const std::string name = program.toStdString();
        if (!process.waitForStarted(int(std::chrono::milliseconds(readyLimit).count())))
            return ::testing::AssertionFailure() << name << " did not start: " << process.errorString().toStdString();
        const bool said = EventLoop::spinUntil(
            [&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, readyLimit);
        if (!process.canReadLine()) {
            return ::testing::AssertionFailure() << name << (said ? " ended" : " still ran")
                                                 << " without saying its line within " << readyLimit.count() << " s";
        }
        line_ = process.readLine().trimmed();
        return ::testing::AssertionSuccess();
    }

    const QByteArray& line() const { return line_; }

private:
    QProcess process;
    QByteArray line_;
};
