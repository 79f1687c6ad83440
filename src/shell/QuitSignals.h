#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// Turns the signals that ask a desktop program to end (SIGTERM at logout,
// SIGINT, SIGHUP) into a quitRequested() on the main thread, so the program
// ends the way its Quit command does: windows closed, running moves recorded.
// One instance per process.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the handlers could not be installed (the signals then keep
    // their default effect).
    bool isInstalled() const { return notifier != nullptr; }

signals:
    void quitRequested();

private:
    std::unique_ptr<QSocketNotifier> notifier;
};
