#include "shell/MainMenus.h"

#include "design/DeliberateKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace MainMenus {

namespace {

// A command run by an action owned by `owner`.
QAction* makeCommand(QObject* owner, const QString& title, const QKeySequence& shortcut,
                     std::function<void()> command)
{
    DeliberateKeys::install();
    auto* action = new QAction(title, owner);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // Once per press: a held shortcut does not repeat its command.
    action->setAutoRepeat(false);
    QObject::connect(action, &QAction::triggered, owner, [command = std::move(command)] {
        if (command)
            command();
    });
    return action;
}

QAction* addCommand(QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> command)
{
    QAction* action = makeCommand(menu, title, shortcut, std::move(command));
    menu->addAction(action);
    return action;
}

// The File menu's window commands, owned by `owner`; "Close Window" closes
// `window`. A null entry stands for the separator after "Settings…".
QList<QAction*> windowCommands(QObject* owner, QWidget& window, const Commands& commands)
{
    QAction* quit = makeCommand(owner, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), commands.quit);
    quit->setMenuRole(QAction::QuitRole);
    return {
        makeCommand(owner, QStringLiteral("New Window"), QKeySequence(Qt::CTRL | Qt::Key_N), commands.newWindow),
        makeCommand(owner, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), commands.showSettings),
        nullptr,
        makeCommand(owner, QStringLiteral("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W),
                    [&window] { window.close(); }),
        quit,
    };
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
    QMenuBar* bar = window.menuBar();
    bar->clear();

    QMenu* file = bar->addMenu(fileTitle);
    for (QAction* action : windowCommands(file, window, commands)) {
        if (action)
            file->addAction(action);
        else
            file->addSeparator();
    }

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

QList<QAction*> addWindowKeys(QWidget& window, const Commands& commands)
{
    QList<QAction*> actions = windowCommands(&window, window, commands);
    actions.removeAll(nullptr);
    window.addActions(actions);
    return actions;
}

} // namespace MainMenus
