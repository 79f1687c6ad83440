#include "design/DarkFrame.h"
#include "design/DeliberateKeys.h"
#include "platform/JsonFilePreferences.h"
#include "platform/desktop/SessionBus.h"
#include "settings/AppConfiguration.h"
#include "settings/AppResources.h"
#include "settings/ApplicationStyle.h"
#include "shell/AppEnvironment.h"
#include "shell/AppRootView.h"
#include "shell/CommandLine.h"
#include "shell/CrossScreenActions.h"
#include "shell/DisplayConnectionGuard.h"
#include "shell/KuvroApp.h"
#include "shell/LaunchActivation.h"
#include "shell/MainWindow.h"
#include "shell/QuitSignals.h"
#include "shell/SingleInstance.h"
#include "shell/WindowIcon.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThreadPool>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int previousCopyWaitMilliseconds = 30'000;
constexpr int maxAllocationArenas = 2;

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // Two allocation arenas for every thread, instead of one per thread
    // (glibc's default, up to eight per core): the walks' worker threads
    // otherwise each keep an arena of their own, with the memory it holds,
    // for as long as the program runs.
    mallopt(M_ARENA_MAX, maxAllocationArenas);
    // --help, --version and words Kuvro does not know end here, before the
    // display or the running copy is touched.
    const CommandLine::Outcome command = CommandLine::read(argumentsOf(argc, argv), QStringLiteral(KUVRO_VERSION));
    switch (command.action) {
    case CommandLine::Action::run:
        std::fputs(command.notice.toLocal8Bit().constData(), stderr);
        break;
    case CommandLine::Action::showHelp:
    case CommandLine::Action::showVersion:
        std::fputs(command.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::refuse:
        std::fputs(command.text.toLocal8Bit().constData(), stderr);
        return CommandLine::usageErrorStatus;
    }

    // Before the X11 plugin takes the startup id: the first window, here or
    // in the copy that already runs, ends this launch.
    const LaunchActivation launch = LaunchActivation::takeFromEnvironment();
    // Where the session offers no bus, neither Kuvro nor Qt starts one.
    SessionBus::keepFromAutoLaunching();
    // No window system to open (no display, one that does not answer) ends
    // the launch with status 1 and one line, not with Qt's abort.
    DisplayConnectionGuard displayGuard(QProcessEnvironment::systemEnvironment());
    QApplication application(argc, argv);
    displayGuard.release();
    // Qt's raster engine shares a large fill out to the global thread pool
    // and waits for it; the pool's threads stay once made, so a fade never
    // waits for new threads (each a fresh stack) on a busy machine.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    QCoreApplication::setOrganizationName(QStringLiteral("solvantrek"));
    QCoreApplication::setApplicationName(QStringLiteral("kuvro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KUVRO_VERSION));
    // One id names the desktop entry (without ".desktop"), the icon, the
    // AppStream metainfo and the session-bus name; it is the Wayland app id.
    QGuiApplication::setDesktopFileName(SingleInstance::defaultName);

    // One running copy per session: a later launch asks it for a window.
    SingleInstance instance(SingleInstance::sessionOptions());
    const SingleInstance::Role role = instance.claim(launch);
    switch (role) {
    case SingleInstance::Role::primary:
    case SingleInstance::Role::beside:
        break;
    case SingleInstance::Role::secondary:
        return 0;
    case SingleInstance::Role::unreachable:
        std::fputs("Kuvro is already running but did not answer.\n", stderr);
        return 1;
    case SingleInstance::Role::runtimeFolderUnusable:
        std::fprintf(stderr, "%s\n", instance.runtimeFolderProblem().toLocal8Bit().constData());
        return 1;
    }
    // A copy that was ending when this one started finishes its last moves
    // first: the preferences are one copy's at a time. (A copy beside one on
    // another display shares them with it.)
    const bool beside = role == SingleInstance::Role::beside;
    switch (beside ? SingleInstance::PreviousCopy::gone : instance.awaitPreviousCopy(previousCopyWaitMilliseconds)) {
    case SingleInstance::PreviousCopy::gone:
        break;
    case SingleInstance::PreviousCopy::stillWorking:
        std::fputs("Kuvro is still finishing its last work; try again in a moment.\n", stderr);
        return 1;
    case SingleInstance::PreviousCopy::runningElsewhere:
        std::fprintf(stderr, "Kuvro is already running on %s with this home folder.\n",
                     instance.otherMachine().toLocal8Bit().constData());
        return 1;
    case SingleInstance::PreviousCopy::runtimeFolderUnusable:
        std::fprintf(stderr, "%s\n", instance.runtimeFolderProblem().toLocal8Bit().constData());
        return 1;
    }

    ApplicationStyle::install();
    // A dark frame around every window where the desktop offers one.
    DarkFrame::install();
    // Before the first window: every key binding acts on deliberate presses only.
    DeliberateKeys::install();
    AppResources::initialize();

    JsonFilePreferences preferences;
    int status = 0;
    {
        AppEnvironment environment(preferences);
        KuvroApp kuvro(environment, AppConfiguration::current());
        kuvro.listen(instance);
        // A quit signal writes the preferences at once, whatever the main
        // thread does; one the window does not take up within a second (a
        // long job on the main thread) still ends the program.
        QuitSignals quitSignals(QuitSignals::Options{.lastWords = [&preferences] { preferences.flush(); }});
        QObject::connect(&quitSignals, &QuitSignals::quitRequested, &kuvro, &KuvroApp::quit);
        const MainWindow* window = kuvro.openWindow(KVNavTab::overview, launch);
        // The window icon comes after the first frame, which does not show it.
        QObject::connect(
            window->rootView(), &AppRootView::firstFrameShown, &application,
            [] { QApplication::setWindowIcon(WindowIcon::make()); }, Qt::SingleShotConnection);
        status = application.exec();
        // From here a new launch becomes the running copy (and waits for
        // this process to end before it reads the preferences).
        instance.release();
        // Moves to the Trash still running are waited for and recorded.
        environment.actions().finishPendingMoves();
    }
    // Everything the session changed is in the file before this copy's work
    // lock goes with the instance, after this: a launch waiting for this copy
    // reads all of it.
    preferences.flush();
    return status;
}
