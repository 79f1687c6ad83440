// The main window used with the keyboard alone, as Linux desktops have it:
// Return and Space press the button that shows the focus ring, and Return
// runs a screen's or a sheet's default action only where the focus is on no
// button (a row, a field). A sheet opens with the ring on its default
// button. And the focus stays where the user works: whatever a key, a scan
// or a clean-up takes away, the focus goes to the nearest control of the
// same screen, never to the tab bar and never to nothing.
#include "AllocatedFile.h"
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "TestEnvironment.h"

#include "design/DeliberateKeys.h"
#include "design/KVMotion.h"
#include "design/KVNavBar.h"
#include "design/KVSheetPresenter.h"
#include "design/KVTheme.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupConfirmSheet.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupScanningView.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/common/RowListView.h"
#include "shell/AppRootView.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace DesignTestSupport;

namespace {

// "QPushButton “Cancel”", for the messages of failed expectations.
std::string describe(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    QString name;
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget)))
        name = face->text(QAccessible::Name);
    return std::string(widget->metaObject()->className()) + " \u201c" + name.toStdString() + "\u201d";
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

// A main window on the Cleanup tab over a home with three caches the scan
// offers, used from the keyboard.
class KeyboardFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KVTheme::install();
        KVMotion::setAnimationsEnabled(false);
        DeliberateKeys::forgetHeldKeys();
        for (const char* name : {"GeoServices", "com.apple.Safari", "Maps"})
            ASSERT_TRUE(allocateFile(env.home.makeFile(QByteArray("Library/Caches/") + name + "/tiles.db"), 8192));
        window = std::make_unique<MainWindow>(env.build(), AppConfiguration(), commands, KVNavTab::cleanup);
        window->resize(1100, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        CleaningViewModel& model = window->rootView()->viewModel();
        EventLoop::spinUntil([&] { return !model.hasWorkersRunning(); });
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CleanupView* cleanup() const { return qobject_cast<CleanupView*>(window->rootView()->currentScreen()); }
    CleaningViewModel& model() const { return window->rootView()->viewModel(); }
    CleanupResultsView* results() const { return cleanup()->resultsView(); }

    // Presses `key` where the keyboard is, as the window system delivers it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused() ? focused() : window.get();
        if (modifiers == Qt::NoModifier)
            sendKey(target, key);
        else
            sendKeyWith(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    // Tabs forward until `widget` has the focus; false when a round of the
    // window's stops never reaches it.
    bool tabTo(const QWidget* widget)
    {
        for (int i = 0; i < 60 && focused() != widget; ++i)
            press(Qt::Key_Tab);
        return focused() == widget;
    }

    // Runs a scan from the idle view and waits for its results.
    void scan()
    {
        model().startScan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }));
        ASSERT_FALSE(model().state().reviewedResult()->items.isEmpty());
        QCoreApplication::processEvents();
    }

    // Whether `widget` is a control of the Cleanup screen.
    bool inCleanup(const QWidget* widget) const { return widget && cleanup()->isAncestorOf(widget); }

    TestEnvironment env;
    MenuCommands commands;
    std::unique_ptr<MainWindow> window;
};

// The case of the issue: Tab to "Scan again" and Return presses "Scan
// again" (no sheet); in the sheet, Return with the ring on Cancel cancels
// and moves nothing.
TEST_F(KeyboardFocusTest, ReturnPressesTheFocusedButtonNotTheDefaultAction)
{
    scan();
    QPushButton* scanAgain = results()->scanAgainButton();
    ASSERT_TRUE(tabTo(scanAgain));
    press(Qt::Key_Return);
    EXPECT_FALSE(model().state().is<CleaningState::Confirming>()) << "the default action ran";
    EXPECT_FALSE(cleanup()->sheetPresenter()->isPresenting());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }))
        << "Scan again was not pressed";

    click(results()->cleanButtonWidget());
    ASSERT_TRUE(model().state().is<CleaningState::Confirming>());
    CleanupConfirmSheet* sheet = cleanup()->confirmSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->cancelButton()->setFocus(Qt::BacktabFocusReason);
    press(Qt::Key_Return);
    EXPECT_TRUE(model().state().is<CleaningState::Results>()) << "Return did not press Cancel";
    EXPECT_EQ(env.environment->cleanupHistory().lastReclaimedBytes(), std::nullopt) << "something moved";
}

// Ctrl+R from a focused row: the focus stays in the Cleanup screen while
// the scan runs (on its Cancel) and comes back to the list of the new
// results, never on a tab.
TEST_F(KeyboardFocusTest, CtrlRFromAFocusedRowKeepsTheFocusInTheCleanupScreen)
{
    scan();
    RowListView* list = results()->list();
    ASSERT_TRUE(tabTo(list));
    press(Qt::Key_Down);
    press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(model().state().is<CleaningState::Scanning>());
    auto* scanning = qobject_cast<CleanupScanningView*>(cleanup()->currentView());
    ASSERT_NE(scanning, nullptr);
    EXPECT_EQ(focused(), scanning->cancelButton()) << describe(focused());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), results()->list()) << describe(focused());
    EXPECT_TRUE(results()->list()->currentIndex().isValid()) << "a row shows the ring";
}

// Excluding an item from its row's menu: the focus stays on the list, on
// the row that took the item's place; when the last item goes, on the
// screen's "Scan again".
TEST_F(KeyboardFocusTest, ExcludingFromARowKeepsTheFocusOnTheList)
{
    scan();
    RowListView* list = results()->list();
    ASSERT_TRUE(tabTo(list));
    press(Qt::Key_Down);
    const CleanupResultsListModel* rows = results()->listModel();
    while (true) {
        const int row = list->currentIndex().row();
        ASSERT_GE(row, 0);
        const bool last = rows->rowCount() == 2;
        const QString next = last ? QString() : rows->index(row + 1 < rows->rowCount() ? row + 1 : row - 1).data().toString();
        press(Qt::Key_Menu);
        QMenu* menu = list->openMenu();
        ASSERT_NE(menu, nullptr);
        QAction* exclude = menuAction(menu, QStringLiteral("Exclude from Cleanup"));
        ASSERT_NE(exclude, nullptr);
        menu->close();
        exclude->trigger();
        QCoreApplication::processEvents();
        if (last) {
            EXPECT_EQ(focused(), results()->scanAgainButton()) << describe(focused());
            break;
        }
        ASSERT_EQ(focused(), list) << describe(focused());
        EXPECT_EQ(list->currentIndex().data().toString(), next);
    }
}

// A clean-up started from the keyboard ends with the focus on "Done" of the
// completed view; Return with the ring on "View what was removed" shows
// the list (and leaves the view); Return on "Done" goes back to the idle
// view, whose "Start scan" takes the focus.
TEST_F(KeyboardFocusTest, ACleanupEndsWithTheFocusOnTheCompletedView)
{
    scan();
    ASSERT_TRUE(tabTo(results()->list()));
    press(Qt::Key_Return);
    ASSERT_TRUE(model().state().is<CleaningState::Confirming>());
    EXPECT_EQ(focused(), cleanup()->confirmSheet()->confirmButton()) << describe(focused());
    press(Qt::Key_Return);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return model().state().is<CleaningState::Completed>(); }));
    QCoreApplication::processEvents();
    auto* completed = qobject_cast<CleanupCompletedView*>(cleanup()->currentView());
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(focused(), completed->doneButton()) << describe(focused());

    ASSERT_TRUE(tabTo(completed->removedToggle()));
    press(Qt::Key_Return);
    EXPECT_TRUE(model().state().is<CleaningState::Completed>()) << "Return ran Done";
    EXPECT_EQ(completed->removedToggle()->text(), QStringLiteral("Hide what was removed"));
    press(Qt::Key_Return);
    EXPECT_EQ(completed->removedToggle()->text(), QStringLiteral("View what was removed"));

    ASSERT_TRUE(tabTo(completed->doneButton()));
    press(Qt::Key_Return);
    ASSERT_TRUE(model().state().is<CleaningState::Ready>());
    EXPECT_TRUE(inCleanup(focused())) << describe(focused());
}

} // namespace
