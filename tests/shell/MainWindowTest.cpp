/*
 * Drives real main windows and the settings window to check menus, shortcuts, accessibility,
 * placement, sampling and layout. The MainWindow tests that need only the window build it on a
 * TestEnvironment with their own MenuCommands and listen to its signals; tests that need several
 * windows or the settings dialog go through KuvroApp, which opens and lists them. Closed windows
 * go away by deferred deletion, so tests deliver those events by hand before they look at the
 * window list again. Held-key tests first clear the key state that outlives a single window.
 */
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "TestEnvironment.h"
#include "design/DeliberateKeys.h"
#include "design/KVContentColumn.h"
#include "design/KVNavBar.h"
#include "design/KVNavTabButton.h"
#include "design/KVTheme.h"
#include "shell/AppRootView.h"
#include "shell/KuvroApp.h"
#include "settings/ExclusionsSettingsPane.h"
#include "settings/SettingsView.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/RootTopBar.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What a test compares of a menu entry. Equality covers all three fields, so a wrong shortcut or
// enabled state fails as surely as a wrong text; the stream operator lets GoogleTest print a
// mismatch as, say, "Quit [Ctrl+Q] on".
struct MenuItem {
    QString text;
    QKeySequence shortcut;
    bool enabled;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
    friend std::ostream& operator<<(std::ostream& out, const MenuItem& item)
    {
        return out << item.text.toStdString() << " [" << item.shortcut.toString().toStdString() << "] "
                   << (item.enabled ? "on" : "off");
    }
};

// Lists the entries in menu order and skips separators, so moving a separator does not fail a test
// but reordering commands does. The menu is dereferenced unchecked; callers assert that it was
// found first.
QList<MenuItem> items(QMenu* menu)
{
    QList<MenuItem> list;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            list.append({action->text(), action->shortcut(), action->isEnabled()});
    }
    return list;
}

// Matches the title exactly and returns null when no menu has it.
QMenu* menuNamed(QMainWindow& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Three different addresses, so that a menu entry wired to the wrong link shows up in the recorded
// calls.
const QUrl website(QStringLiteral("https://example.org"));
const QUrl support(QStringLiteral("https://example.org/support"));
const QUrl releases(QStringLiteral("https://example.org/releases"));

TEST(MainWindow, FileMenuHoldsTheWindowCommands)
{
    TestEnvironment env;
    MenuCommands commands;
    MainWindow window(env.build(), AppConfiguration(), commands);
    QMenu* file = menuNamed(window, MainMenus::fileTitle);
    ASSERT_NE(file, nullptr);
    const QList<MenuItem> expected = {
        {QStringLiteral("New Window"), QKeySequence(QStringLiteral("Ctrl+N")), true},
        {QStringLiteral("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")), true},
        {QStringLiteral("Close Window"), QKeySequence(QStringLiteral("Ctrl+W")), true},
        {QStringLiteral("Quit"), QKeySequence(QStringLiteral("Ctrl+Q")), true},
    };
    EXPECT_EQ(items(file), expected);
}

TEST(MainWindow, HelpMenuFollowsTheConfiguredLinks)
{
    // Without a releases link the update entry stays in the menu but is disabled, while the
    // support and website entries are left out altogether when their links are missing.
    const MenuItem updatesOff{QStringLiteral("Check for Updates…"), {}, false};
    const MenuItem updatesOn{QStringLiteral("Check for Updates…"), {}, true};
    const MenuItem about{QStringLiteral("About Kuvro"), {}, true};
    const MenuItem supportItem{QStringLiteral("Kuvro Support"), {}, true};
    const MenuItem websiteItem{QStringLiteral("Kuvro Website"), {}, true};
    struct Case {
        AppConfiguration links;
        QList<MenuItem> expected;
    };
    // The first argument is the website, the second support and the fourth releases. With website
    // and support both given, support still comes first in the menu.
    const QList<Case> cases = {
        {AppConfiguration(), {updatesOff, about}},
        {AppConfiguration(website, std::nullopt, std::nullopt, std::nullopt), {websiteItem, updatesOff, about}},
        {AppConfiguration(std::nullopt, support, std::nullopt, releases), {supportItem, updatesOn, about}},
        {AppConfiguration(website, support, std::nullopt, releases), {supportItem, websiteItem, updatesOn, about}},
    };
    TestEnvironment env;
    // Built once: the windows made in the loop all use this one environment.
    env.build();
    for (const Case& c : cases) {
        // Declared before the window so that it is destroyed after it, since the window is
        // constructed with a reference to it.
        MenuCommands commands;
        MainWindow window(*env.environment, c.links, commands);
        QMenu* help = menuNamed(window, MainMenus::helpTitle);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(items(help), c.expected);
    }
}

TEST(MainWindow, MenuCommandsReachTheirHandlers)
{
    TestEnvironment env;
    QStringList called;
    MenuCommands commands;
    QObject::connect(&commands, &MenuCommands::newWindowRequested, [&] { called << QStringLiteral("new"); });
    QObject::connect(&commands, &MenuCommands::settingsRequested, [&] { called << QStringLiteral("settings"); });
    QObject::connect(&commands, &MenuCommands::aboutRequested, [&] { called << QStringLiteral("about"); });
    QObject::connect(&commands, &MenuCommands::linkRequested, [&](const QUrl& url) { called << url.toString(); });
    MainWindow window(env.build(), AppConfiguration(website, support, std::nullopt, releases), commands);

    for (QMenu* menu : {menuNamed(window, MainMenus::fileTitle), menuNamed(window, MainMenus::helpTitle)}) {
        for (QAction* action : menu->actions()) {
            // None of the four handlers connected above belongs to these two entries, and closing
            // the window would act on the very menus being walked.
            if (action->text() != QStringLiteral("Quit") && action->text() != QStringLiteral("Close Window"))
                action->trigger();
        }
    }

    // The order is that of the menus, File before Help. "Check for Updates…" has no signal of its
    // own here: it arrives as a linkRequested with the releases address, between the website and
    // About.
    EXPECT_EQ(called, (QStringList{QStringLiteral("new"), QStringLiteral("settings"), support.toString(),
                                   website.toString(), releases.toString(), QStringLiteral("about")}));
}

TEST(MainWindow, HeldShortcutsRunTheirCommandOncePerPress)
{
    using DesignTestSupport::Repeats;
    TestEnvironment env;
    env.build();
    QStringList called;
    MenuCommands commands;
    QObject::connect(&commands, &MenuCommands::newWindowRequested, [&] { called << QStringLiteral("new"); });
    QObject::connect(&commands, &MenuCommands::settingsRequested, [&] { called << QStringLiteral("settings"); });
    QObject::connect(&commands, &MenuCommands::quitRequested, [&] { called << QStringLiteral("quit"); });
    MainWindow window(*env.environment, AppConfiguration(), commands);
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    // The call names no window, so the state it clears is not tied to this one; a key left over
    // from an earlier test could otherwise make the first press below count as a repeat.
    DeliberateKeys::forgetHeldKeys();

    struct Case {
        int key;
        const char* command;
    };
    // Repeats may arrive marked as auto-repeat, unmarked so that they look like new presses, or as
    // a mixture. Each way must give one command per hold.
    for (Repeats how : {Repeats::flagged, Repeats::unflagged, Repeats::mixed}) {
        for (const Case c : {Case{Qt::Key_N, "new"}, Case{Qt::Key_Comma, "settings"}, Case{Qt::Key_Q, "quit"}}) {
            called.clear();
            DesignTestSupport::holdKey(&window, c.key, 8, how, Qt::ControlModifier);
            EXPECT_EQ(called, QStringList{c.command}) << c.command << " held, repeats " << int(how);
            // The next press is a new one.
            DesignTestSupport::sendKeyWith(&window, c.key, Qt::ControlModifier);
            // One call from the hold plus one from this fresh press makes 2. A count of 1 would
            // mean the released key is still taken as held.
            EXPECT_EQ(called.size(), 2) << c.command;
        }
    }
    // With autoRepeat off, Qt drops repeats that are flagged as such. Unflagged ones look like new
    // presses to it, so this property alone would not be enough for the loop above.
    for (QAction* action : menuNamed(window, MainMenus::fileTitle)->actions())
        EXPECT_TRUE(action->isSeparator() || !action->autoRepeat()) << action->text();
}

TEST(MainWindow, IsAnAccessibleWindowTitledKuvroWithNamedTabs)
{
    KVTheme::install();
    TestEnvironment env;
    MenuCommands commands;
    MainWindow window(env.build(), AppConfiguration(), commands);
    window.show();

    QAccessibleInterface* windowInterface = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(windowInterface, nullptr);
    EXPECT_EQ(windowInterface->role(), QAccessible::Window);
    EXPECT_EQ(windowInterface->text(QAccessible::Name), QStringLiteral("Kuvro"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kuvro"));
    EXPECT_GE(window.rootView()->minimumWidth(), AppRootView::minimumContentWidth);
    EXPECT_GE(window.rootView()->minimumHeight(), AppRootView::minimumContentHeight);

    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window.rootView()->navBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Sections"));
    for (KVNavTab tab : KVNavTab::allCases()) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(window.rootView()->navBar()->button(tab));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(QAccessible::Name), tab.rawValue());
        // Overview is the tab a new window starts on, so exactly that button reports itself
        // selected.
        EXPECT_EQ(bool(button->state().selected), tab == KVNavTab::overview) << tab.rawValue().toStdString();
    }
    // The selected state must follow a change made from code as well, not just one made by
    // clicking the button.
    window.rootView()->select(KVNavTab::apps);
    QAccessibleInterface* apps =
        QAccessible::queryAccessibleInterface(window.rootView()->navBar()->button(KVNavTab::apps));
    EXPECT_TRUE(apps->state().selected);
}

// On a screen smaller than its preferred size (the offscreen screen is
// 800x800) a main window opens inside the screen, keeping its minimum; a new
// window asked for from one opens on that window's screen.
TEST(MainWindow, OpensInsideTheScreenOfTheWindowItWasAskedFrom)
{
    TestEnvironment env;
    env.build();
    KuvroApp app(*env.environment, AppConfiguration());
    MainWindow* first = app.openWindow();
    first->activateWindow();
    // activateWindow() is a request that takes effect through the event loop. Without this wait
    // the second window could be opened before the first counts as the active one.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return first->isActiveWindow(); }));
    MainWindow* second = app.openWindow();
    for (MainWindow* window : {first, second}) {
        const QRect area = window->screen()->availableGeometry();
        // Guards the premise: on a screen at least as wide as the preferred size, the checks below
        // would pass without the window having been fitted at all.
        ASSERT_LT(area.width(), MainWindow::preferredSize.width());
        // frameGeometry() includes the window frame, so the title bar and borders have to fit on
        // the screen too, not just the content.
        EXPECT_TRUE(area.contains(window->frameGeometry()));
        EXPECT_GE(window->rootView()->height(), AppRootView::minimumContentHeight);
        EXPECT_GE(window->rootView()->width(), AppRootView::minimumContentWidth);
    }
    EXPECT_EQ(second->screen(), first->screen());
}

TEST(MainWindow, TheMonitorSamplesOnlyWhileSomeWindowIsOnScreen)
{
    TestEnvironment env;
    env.build();
    const SystemMonitor& monitor = env.environment->systemMonitor();
    KuvroApp app(*env.environment, AppConfiguration());
    MainWindow* first = app.openWindow();
    MainWindow* second = app.openWindow();
    ASSERT_EQ(app.windows().size(), 2);
    EXPECT_TRUE(monitor.wantsSampling());

    // A minimised window is off screen; the other one still wants the figures.
    first->showMinimized();
    EXPECT_TRUE(monitor.wantsSampling());
    second->close();
    // close() leaves the deletion to a posted event, and no event loop is running here to carry it
    // out. Delivering it by hand makes the window list current before it is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.windows().size(), 1);
    // One window is still open but minimised, so sampling depends on what is on screen and not on
    // the number of windows.
    EXPECT_FALSE(monitor.wantsSampling());

    // Restored, hidden, shown again: each on-screen change is one start or stop.
    first->showNormal();
    EXPECT_TRUE(monitor.wantsSampling());
    first->hide();
    EXPECT_FALSE(monitor.wantsSampling());
    first->show();
    first->showMinimized();
    // Minimising twice must count as one stop. If each call were counted, the tally would go from
    // 1 to 0 to -1, and the showNormal() below would bring it back only to 0, leaving sampling
    // off.
    first->showMinimized();
    EXPECT_FALSE(monitor.wantsSampling());
    first->showNormal();
    EXPECT_TRUE(monitor.wantsSampling());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The last window was on screen when it closed, so closing has to end its claim on sampling
    // without a minimise or hide beforehand.
    EXPECT_FALSE(env.environment->systemMonitor().wantsSampling());
    EXPECT_TRUE(app.windows().isEmpty());
}

} // namespace

namespace {

TEST(KuvroApp, SettingsAndAboutShowTheOneSettingsDialog)
{
    KVTheme::install();
    TestEnvironment env;
    env.build();
    KuvroApp app(*env.environment, AppConfiguration());
    MainWindow* window = app.openWindow();

    app.showSettings();
    SettingsWindow* settings = app.settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(settings);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Kuvro Settings"));

    app.showAbout();
    // Same pointer as before: About switches the pane of the open dialog and does not create a
    // second one.
    EXPECT_EQ(app.settingsWindow(), settings);
    EXPECT_EQ(settings->view()->currentPane(), SettingsTab::Pane::about);

    // Closing every main window leaves the settings window usable.
    window->close();
    // Carries out the main window's deletion before the check, so the settings window is shown to
    // survive it and not merely the close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.windows().isEmpty());
    EXPECT_TRUE(settings->isVisible());
}

// The menus of a main window reach the application: "Settings…" and "About
// Kuvro" show the one settings window, which dates what it adds by the
// environment's clock.
TEST(KuvroApp, MenuCommandsReachTheApplication)
{
    KVTheme::install();
    TestEnvironment env;
    env.build();
    // A fixed time makes the exact comparison with addedAt() at the end possible; a rule dated by
    // the system clock would not match it.
    env.clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
    KuvroApp app(*env.environment, AppConfiguration());
    MainWindow* window = app.openWindow();
    QMenu* file = menuNamed(*window, MainMenus::fileTitle);
    QMenu* help = menuNamed(*window, MainMenus::helpTitle);
    ASSERT_TRUE(file && help);
    // Compares the full text, including the single "…" character. A text that matches nothing
    // triggers nothing, which shows up in the checks after the call.
    auto trigger = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                action->trigger();
        }
    };

    trigger(file, QStringLiteral("Settings…"));
    SettingsWindow* settings = app.settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    trigger(help, QStringLiteral("About Kuvro"));
    EXPECT_EQ(app.settingsWindow(), settings);
    EXPECT_EQ(settings->view()->currentPane(), SettingsTab::Pane::about);

    ExclusionsSettingsPane* exclusions = settings->view()->exclusionsPane();
    exclusions->extensionField()->setText(QStringLiteral("iso"));
    exclusions->addExtensionButton()->click();
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(env.environment->exclusions().rules().size(), 1);
    EXPECT_EQ(env.environment->exclusions().rules().front().addedAt(), env.clock.now());
}

} // namespace

namespace {

// Presses `keys` where the keyboard is in `window`, through the application's
// shortcut handling, as the window system would deliver them.
void pressIn(QWidget* window, const QKeyCombination& keys)
{
    window->activateWindow();
    // Qt matches window shortcuts against the active window, so this one is made active at once
    // and not whenever the request above is processed.
    QApplication::setActiveWindow(window);
    // focusWidget() is null when no child has taken the focus; the key then goes to the window
    // itself.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    // Ctrl+W and Ctrl+Q may have closed windows. Once this returns, those main windows are
    // deleted, so callers must not use pointers to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window and quit keys from both kinds of window: Ctrl+N opens a main
// window, Ctrl+W closes the window it is pressed in and no other, Ctrl+Q
// closes everything, from a main window and from the settings window alike.
TEST(KuvroApp, WindowAndQuitKeysWorkFromEveryWindow)
{
    KVTheme::install();
    TestEnvironment env;
    env.build();
    enum class Where { main, settings };
    for (const Where where : {Where::main, Where::settings}) {
        const char* name = where == Where::main ? "main window" : "settings window";
        KuvroApp app(*env.environment, AppConfiguration());
        MainWindow* first = app.openWindow();
        app.showSettings();
        SettingsWindow* settings = app.settingsWindow();
        // The cast gives both branches a common type, as neither window class converts to the
        // other. The window is looked up at each press, so both must still be open then.
        auto pressed = [&] { return where == Where::main ? static_cast<QWidget*>(first) : settings; };

        pressIn(pressed(), Qt::CTRL | Qt::Key_N);
        ASSERT_EQ(app.windows().size(), 2) << name << ": Ctrl+N opens a main window";
        // The list is in opening order, so the new window follows the first one at index 1.
        MainWindow* second = app.windows().at(1);

        pressIn(second, Qt::CTRL | Qt::Key_W);
        // Comparing with the whole list checks both that the second window left it and that the
        // first one stayed. From here on second points to a deleted window.
        EXPECT_EQ(app.windows(), QList<MainWindow*>{first}) << name << ": Ctrl+W closes the window pressed in";
        EXPECT_TRUE(settings->isVisible()) << name;

        if (where == Where::settings) {
            pressIn(settings, Qt::CTRL | Qt::Key_W);
            EXPECT_FALSE(settings->isVisible()) << "Ctrl+W closes the settings window";
            EXPECT_EQ(app.windows(), QList<MainWindow*>{first}) << "and leaves the main window open";
            // Brings the window back so that Ctrl+Q can be pressed in it below. The old pointer is
            // used again, which relies on closing the settings window hiding it without deleting
            // it.
            app.showSettings();
            ASSERT_TRUE(settings->isVisible());
        }

        pressIn(pressed(), Qt::CTRL | Qt::Key_Q);
        EXPECT_TRUE(app.windows().isEmpty()) << name << ": Ctrl+Q closes every main window";
        // Reads the settings window after everything was closed, so it has to outlive the quit
        // command and go away no earlier than app.
        EXPECT_FALSE(settings->isVisible()) << name << ": and the settings window";
    }
}

// Ctrl+N held in either kind of window, its repeats arriving unflagged as
// on a busy machine: one new window. The repeats go to the new window, which
// has the keyboard by then.
TEST(KuvroApp, HeldNewWindowKeyOpensOneWindowFromEveryWindow)
{
    KVTheme::install();
    TestEnvironment env;
    env.build();
    for (const bool fromSettings : {false, true}) {
        KuvroApp app(*env.environment, AppConfiguration());
        MainWindow* first = app.openWindow();
        app.showSettings();
        QWidget* window = fromSettings ? static_cast<QWidget*>(app.settingsWindow()) : first;
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // Both passes hold the same key, so the second must not start with what the first left
        // behind.
        DeliberateKeys::forgetHeldKeys();
        DesignTestSupport::holdKey(window->focusWidget() ? window->focusWidget() : window, Qt::Key_N, 12,
                                   DesignTestSupport::Repeats::unflagged, Qt::ControlModifier);
        // The window opened at the start plus one for the whole hold. If the repeats opened
        // windows as well, the count would go past 2.
        EXPECT_EQ(app.windows().size(), 2) << (fromSettings ? "settings window" : "main window");
        // Closes this pass's windows and then deletes them while app still exists, so the next
        // pass starts without windows of this one.
        app.quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

namespace {

// At any width the tab bar starts where the screen's reading column starts:
// at the left edge's padding in a narrow window, further in once the column
// is centred in a wide one.
TEST(MainWindow, TheTabBarLinesUpWithTheContentColumn)
{
    KVTheme::install();
    TestEnvironment env;
    MenuCommands commands;
    MainWindow window(env.build(), AppConfiguration(), commands);
    // The column is 1120 wide at most: the first width is below that, the second 48 above it, and
    // the third leaves a wide margin on either side.
    for (const QSize size : {QSize(1000, 700), QSize(1168, 760), QSize(2400, 1500)}) {
        window.resize(size);
        window.show();
        QCoreApplication::processEvents();
        const QList<KVContentColumn*> columns = window.rootView()->findChildren<KVContentColumn*>();
        ASSERT_FALSE(columns.isEmpty());
        const KVContentColumn* column = columns.first();
        // The column and the bar sit under different parents, so both left edges are converted to
        // window coordinates before they are compared.
        const int contentLeft = column->content()->mapTo(&window, QPoint()).x();
        const int barLeft = window.rootView()->navBar()->mapTo(&window, QPoint()).x();
        // The screen's scroll bar may take a few points off the column.
        EXPECT_NEAR(barLeft, contentLeft, 8) << size.width();
        EXPECT_GE(barLeft, RootTopBar::horizontalInset) << size.width();
    }
    // Up to a width of 1120 there is nothing to centre and just the padding of 24 remains. At 2400
    // the spare 1280 is split into 640 a side, which gives 640 + 24 = 664.
    EXPECT_EQ(RootTopBar::leadingInset(800), 24);
    EXPECT_EQ(RootTopBar::leadingInset(1120), 24);
    EXPECT_EQ(RootTopBar::leadingInset(2400), (2400 - 1120) / 2 + 24);
}

} // namespace
