/*
 * Builds the actions behind the menu bar and the window keys. windowCommands() makes the set that
 * install() puts in the File menu and addWindowKeys() puts straight on a window, so both offer the
 * same commands and shortcuts. Each action belongs to the menu or window it is made for and goes
 * away with it.
 */
#include "shell/MainMenus.h"

#include "design/DeliberateKeys.h"
#include "shell/MenuCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace MainMenus {

namespace {

// An action owned by `owner` that runs once per press: a held shortcut does
// not repeat it.
QAction* makeAction(QObject* owner, const QString& title, const QKeySequence& shortcut = {})
{
    // Runs for each action made, so it has to bear repeated calls; this way no shortcut from here
    // exists before it.
    DeliberateKeys::install();
    auto* action = new QAction(title, owner);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setAutoRepeat(false);
    return action;
}

// An action that emits `request` of `commands` when triggered.
QAction* makeCommand(QObject* owner, const QString& title, const QKeySequence& shortcut, MenuCommands& commands,
                     void (MenuCommands::*request)())
{
    QAction* action = makeAction(owner, title, shortcut);
    QObject::connect(action, &QAction::triggered, &commands, request);
    return action;
}

// An action that asks `commands` to open `url`.
QAction* makeLinkCommand(QObject* owner, const QString& title, const QUrl& url, MenuCommands& commands)
{
    QAction* action = makeAction(owner, title);
    // `url` is captured by value because the caller's reference may be gone by the time the action
    // is triggered. `commands` is captured by reference, but it is also the connection's context
    // object, so the connection ends when it is destroyed.
    QObject::connect(action, &QAction::triggered, &commands, [&commands, url] { emit commands.linkRequested(url); });
    return action;
}

// The File menu's window commands, owned by `owner`; "Close Window" closes
// `window`. A null entry stands for the separator after "Settings…".
QList<QAction*> windowCommands(QObject* owner, QWidget& window, MenuCommands& commands)
{
    // Quit and Close Window are made ahead of the list because they need more than makeCommand()
    // does; the list below alone sets the menu order.
    QAction* quit = makeCommand(owner, QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), commands,
                                &MenuCommands::quitRequested);
    quit->setMenuRole(QAction::QuitRole);
    QAction* close = makeAction(owner, QStringLiteral("Close Window"), QKeySequence(Qt::CTRL | Qt::Key_W));
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    return {
        makeCommand(owner, QStringLiteral("New Window"), QKeySequence(Qt::CTRL | Qt::Key_N), commands,
                    &MenuCommands::newWindowRequested),
        makeCommand(owner, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), commands,
                    &MenuCommands::settingsRequested),
        nullptr,
        close,
        quit,
    };
}

// An absent `url` adds nothing, so the menu holds no entry that leads nowhere.
void addLink(QMenu* menu, const QString& title, const std::optional<QUrl>& url, MenuCommands& commands)
{
    if (url)
        menu->addAction(makeLinkCommand(menu, title, *url, commands));
}

} // namespace

void install(QMainWindow& window, const AppConfiguration& links, MenuCommands& commands)
{
    QMenuBar* bar = window.menuBar();
    // Takes off whatever the bar held, so it shows just the two menus added below.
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
    // With neither link set there is nothing above to set apart, and the menu would open with a
    // separator.
    if (links.supportURL() || links.websiteURL())
        help->addSeparator();
    const QString updatesTitle = QStringLiteral("Check for Updates…");
    // The entry is made either way. Without a releases link it comes from makeAction(), connected
    // to nothing, and is disabled below.
    QAction* updates = links.releasesURL() ? makeLinkCommand(help, updatesTitle, *links.releasesURL(), commands)
                                           : makeAction(help, updatesTitle);
    updates->setEnabled(links.releasesURL().has_value());
    help->addAction(updates);
    QAction* about = makeCommand(help, QStringLiteral("About Kuvro"), {}, commands, &MenuCommands::aboutRequested);
    about->setMenuRole(QAction::AboutRole);
    help->addAction(about);
}

QList<QAction*> addWindowKeys(QWidget& window, MenuCommands& commands)
{
    // `window` is both the owner of the actions and the one "Close Window" closes. Call this once
    // per window: a second set would carry the same shortcuts, and Qt triggers neither action when
    // a shortcut is ambiguous.
    QList<QAction*> actions = windowCommands(&window, window, commands);
    // The separator entry means nothing outside a menu; of the five entries four actions remain.
    actions.removeAll(nullptr);
    window.addActions(actions);
    return actions;
}

} // namespace MainMenus
