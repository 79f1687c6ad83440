#include "design/DeliberateKeys.h"
#include "platform/JsonFilePreferences.h"
#include "settings/AppConfiguration.h"
#include "settings/AppResources.h"
#include "settings/ApplicationStyle.h"
#include "shell/AppEnvironment.h"
#include "shell/CrossScreenActions.h"
#include "shell/KuvroApp.h"
#include "shell/QuitSignals.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("solvantrek"));
    QCoreApplication::setApplicationName(QStringLiteral("kuvro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KUVRO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("kuvro"));

    // One running copy per session: a later launch asks it for a window.
    SingleInstance instance(SingleInstance::sessionOptions());
    switch (instance.claim()) {
    case SingleInstance::Role::primary:
        break;
    case SingleInstance::Role::secondary:
        return 0;
    case SingleInstance::Role::unreachable:
        std::fputs("Kuvro is already running but did not answer.\n", stderr);
        return 1;
    }

    ApplicationStyle::install();
    // Before the first window: every key binding acts on deliberate presses only.
    DeliberateKeys::install();
    AppResources::initialize();
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(AppResources::iconPath)));

    JsonFilePreferences preferences;
    int status = 0;
    {
        AppEnvironment environment(preferences);
        KuvroApp kuvro(environment, AppConfiguration::current());
        kuvro.listen(instance);
        QuitSignals quitSignals;
        QObject::connect(&quitSignals, &QuitSignals::quitRequested, &kuvro, &KuvroApp::quit);
        kuvro.openWindow();
        status = application.exec();
        // Moves to the Trash still running are waited for and recorded.
        environment.actions().finishPendingMoves();
    }
    // Everything the session changed is in the file before this copy lets a
    // later launch take over (the instance is released after this).
    preferences.flush();
    return status;
}
