#pragma once

#include "shell/LaunchActivation.h"

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class UnixSocketServer;
#include <optional>

// Keeps Kuvro to one running copy per user session, so two processes never
// share one preferences file. The running copy owns a name on the session bus
// when there is one, and in every case a lock file in the runtime folder and
// a socket beside it; a later copy asks it, over the bus or the socket, to
// open a new main window and then exits. A later copy on another bus (another
// login on the same machine) still meets the lock file and asks over the
// socket. A later copy on another display is not given a window there (its
// user would not see it): it runs beside the running copy. The request
// carries the later copy's launch activation (its startup id and activation
// token), so the window the running copy opens ends that launch.
//
// A copy that is ending (its last window closed, its last moves to the Trash
// still running) gives the name up at once (release()), so a launch at that
// moment becomes the next running copy instead of asking one that no longer
// answers. That next copy waits for the ending one to be gone
// (awaitPreviousCopy()) before it touches the preferences: each running copy
// holds a second lock, the work lock, from its claim until it ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This process is the running copy; requests arrive as newWindowRequested().
        primary,
        // Another copy runs and has been asked for a new window.
        secondary,
        // Another copy runs here, but on another display (a second login of
        // the same user): a window of its would not be seen on this one, so
        // this process runs beside it, with a window of its own.
        beside,
        // Another copy holds the name or the lock but did not take the request.
        unreachable,
        // The runtime folder cannot be written (full, read-only, not this
        // user's): see runtimeFolderProblem().
        runtimeFolderUnusable,
    };

    // What awaitPreviousCopy() found.
    enum class PreviousCopy {
        // None runs (any more): this copy holds the work lock.
        gone,
        // One still runs after the wait.
        stillWorking,
        // One runs on another machine that shares this runtime folder (a
        // network home): its lock is never taken for stale. See otherMachine().
        runningElsewhere,
        // The work lock cannot be made: see runtimeFolderProblem().
        runtimeFolderUnusable,
    };

    static inline const QString defaultName = QStringLiteral("com.solvantrek.kuvro");
    static inline const QString interfaceName = QStringLiteral("com.solvantrek.kuvro.Application");
    static inline const QString objectPath = QStringLiteral("/com/solvantrek/kuvro");

    struct Options {
        // The bus name, and the base name of the lock file and socket.
        QString name = defaultName;
        // The session bus; absent: use the lock file in `runtimeFolder`.
        std::optional<QDBusConnection> bus;
        // Where the lock files and the socket live: a folder of this user's
        // alone. Empty when the session has none.
        QString runtimeFolder;
        // The display this copy shows its windows on (displayOf()); a running
        // copy opens windows only for launches on its own display.
        QByteArray display;
    };

    // The session bus when the session offers one, the user's runtime
    // folder and the display of this process's windows.
    static Options sessionOptions();

    // The display a program on the Qt platform `platformName` shows its
    // windows on, from the variable that names it (DISPLAY, with no screen
    // number, or WAYLAND_DISPLAY); empty for other platforms.
    static QByteArray displayOf(QStringView platformName, QByteArray x11Display, const QByteArray& waylandDisplay);

    explicit SingleInstance(Options options, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the name (or the lock) or asks its owner for a new window for
    // `launch`. Call once.
    Role claim(const LaunchActivation& launch = LaunchActivation());

    // The running copy is ending: a later launch becomes the running copy and
    // waits for this process to end. Call once the last window has gone.
    void release();

    // For the running copy: waits, at most `timeoutMilliseconds`, until a copy
    // that released the name before has ended, and then holds the work lock
    // until this object goes.
    PreviousCopy awaitPreviousCopy(int timeoutMilliseconds);

    // The machine whose copy holds the work lock, when awaitPreviousCopy()
    // found it running elsewhere.
    QString otherMachine() const { return otherMachine_; }

    // Why the runtime folder could not be used, in a sentence for the user
    // that names the folder; empty while nothing failed.
    QString runtimeFolderProblem() const { return runtimeFolderProblem_; }

    // Whether the bus carries this copy's requests (false: the lock file does).
    bool usesBus() const { return instanceOptions.bus.has_value(); }

signals:
    // A later copy asked for a new main window for its launch (whose values
    // passed LaunchActivation::acceptable(); a copy from before the hand-over
    // carried them passes none).
    void newWindowRequested(const LaunchActivation& launch);

private:
    Role askOnBus(QDBusConnection& bus, const LaunchActivation& launch);
    Role askOverSocket(const LaunchActivation& launch);
    void serve();
    void serveOnBus();
    void giveUpName();
    // Notes why the runtime folder failed for `lockFile`; false when it did
    // not (the lock is only held by another copy).
    bool noteFolderProblem(const QLockFile& lockFile);
    QByteArray socketPath() const;
    QString lockPath(const QString& suffix) const;

    Options instanceOptions;
    bool ownsName = false;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLockFile> workLock;
    std::unique_ptr<UnixSocketServer> server;
    std::unique_ptr<QObject> adaptor;
    QString runtimeFolderProblem_;
    QString otherMachine_;
};
