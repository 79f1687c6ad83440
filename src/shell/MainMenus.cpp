#include "shell/MainMenus.h"

#include "design/DeliberateKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace MainMenus {

namespace {

QAction* addCommand(QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> command)
{
    QAction* action = menu->addAction(title);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // Once per press: a held shortcut does not repeat its command.
    action->setAutoRepeat(false);
    QObject::connect(action, &QAction::triggered, menu, [command = std::move(command)] {
        if (command)
            command();
    });
    return action;
}

void addLink(QMenu* menu, const QString& title, const std::optional<QUrl>& url, const Commands& commands)
{
    if (!url)
        return;
    addCommand(menu, title, {}, [url = *url, open = commands.openLink] {
        if (open)
            open(url);
    });
}

} // namespace

void install(QMainWindow& window, const AppConfiguration& links, const Commands& commands)
{
    DeliberateKeys::install();
    QMenuBar* bar = window.menuBar();
    bar->clear();

    QMenu* file = bar->addMenu(fileTitle);
    addCommand(file, QStringLiteral("New Window"), QKeySequence(Qt::CTRL | Qt::Key_N), commands.newWindow);
    addCommand(file, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), commands.showSettings);
    file->addSeparator();
    addCommand(file, QStringLiteral("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W), [&window] { window.close(); });
    QAction* quit = addCommand(file, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), commands.quit);
    quit->setMenuRole(QAction::QuitRole);

    QMenu* help = bar->addMenu(helpTitle);
    addLink(help, QStringLiteral("Kuvro Support"), links.supportURL(), commands);
    addLink(help, QStringLiteral("Kuvro Website"), links.websiteURL(), commands);
    if (links.supportURL() || links.websiteURL())
        help->addSeparator();
    QAction* updates = addCommand(help, QStringLiteral("Check for Updates…"), {},
                                  [url = links.releasesURL(), open = commands.openLink] {
                                      if (url && open)
                                          open(*url);
                                  });
    updates->setEnabled(links.releasesURL().has_value());
    QAction* about = addCommand(help, QStringLiteral("About Kuvro"), {}, commands.showAbout);
    about->setMenuRole(QAction::AboutRole);
}

} // namespace MainMenus
