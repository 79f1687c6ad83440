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
#include "design/KVNavTabButton.h"
#include "design/KVPainter.h"
#include "design/KVChip.h"
#include "design/KVChipPicker.h"
#include "design/KVSearchField.h"
#include "design/KVSheetPresenter.h"
#include "design/KVTrashConfirmSheet.h"
#include "design/KVTheme.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupConfirmSheet.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupScanningView.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/apps/AppsListModel.h"
#include "screens/apps/AppsView.h"
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/largefiles/LargeFilesView.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageView.h"
#include "screens/overview/OverviewView.h"
#include "screens/overview/StorageCategoryRow.h"
#include "shell/AppRootView.h"
#include "shell/CrossScreenActions.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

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
        for (const char* name : {"trip.mkv", "dive.mkv", "talk.mkv"}) {
            const QByteArray path = env.home.makeFile(QByteArray("Videos/") + name, 1000);
            env.largeFilesService->files << LargeFile(FilePath(path), std::nullopt, 6'000'000'000, std::nullopt,
                                                      LargeFileKind::video);
        }
        for (const char* name : {"Blender", "Inkscape", "Krita"}) {
            InstalledApp app;
            app.id_ = FilePath(env.home.makeFile(QByteArray("Applications/") + name + ".app/Contents/Info.plist"))
                          .parent()
                          .parent();
            app.name = QString::fromLatin1(name);
            app.sizeBytes = 300'000'000;
            env.appsService->apps << app;
        }
        env.build();
    }

    // Opens a main window on `tab`, shown and active.
    void open(KVNavTab tab)
    {
        window = std::make_unique<MainWindow>(*env.environment, AppConfiguration(), commands, tab);
        window->resize(1100, 760);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        if (!window)
            return;
        CleaningViewModel& model = window->rootView()->viewModel();
        EventLoop::spinUntil([&] { return !model.hasWorkersRunning(); });
        env.environment->actions().finishPendingMoves();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CleanupView* cleanup() const { return qobject_cast<CleanupView*>(window->rootView()->currentScreen()); }
    CleaningViewModel& model() const { return window->rootView()->viewModel(); }
    CleanupResultsView* results() const { return cleanup()->resultsView(); }

    // Presses `key` where the keyboard is, as the window system delivers it:
    // the release goes to where the keyboard is by then.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pressKeyDown(focused() ? focused() : window.get(), key, modifiers);
        releaseKey(window.get(), key, modifiers);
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
        open(KVNavTab::cleanup);
        model().startScan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }));
        ASSERT_FALSE(model().state().reviewedResult()->items.isEmpty());
        QCoreApplication::processEvents();
    }

    // Whether `widget` is a control of the Cleanup screen.
    bool inCleanup(const QWidget* widget) const { return widget && cleanup()->isAncestorOf(widget); }

    template <typename Screen>
    Screen* screen() const
    {
        return qobject_cast<Screen*>(window->rootView()->currentScreen());
    }

    // Opens the menu of the focused row of `list` with the Menu key and
    // triggers its item `title`, as the menu does: it closes, then acts.
    void chooseFromRowMenu(RowListView* list, const QString& title)
    {
        press(Qt::Key_Menu);
        QMenu* menu = list->openMenu();
        ASSERT_NE(menu, nullptr);
        QAction* action = menuAction(menu, title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        menu->close();
        action->trigger();
        QCoreApplication::processEvents();
    }

    TestEnvironment env;
    MenuCommands commands;
    std::unique_ptr<MainWindow> window;
};

// Tab to "Scan again" and Return presses "Scan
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
        const QString next =
            last ? QString() : rows->index(row + 1 < rows->rowCount() ? row + 1 : row - 1).data().toString();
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

// Large Files by keyboard: a file moved to the Trash from its row's menu
// (the confirmation's ring on "Move to Trash", which Return presses) leaves
// the focus on the list, on the row that took the file's place; a filter
// that matches nothing and its "Show all" leave it on the list too.
TEST_F(KeyboardFocusTest, LargeFilesKeepTheFocusOnTheList)
{
    open(KVNavTab::largeFiles);
    auto* view = screen<LargeFilesView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return view->listModel()->rowCount() == 3; }));
    RowListView* list = view->list();
    ASSERT_TRUE(tabTo(list));
    ASSERT_EQ(list->currentIndex().row(), 0);
    const FilePath second = view->listModel()->fileAt(1).id_;

    chooseFromRowMenu(list, QString::fromUtf8("Move to Trash\u2026"));
    ASSERT_TRUE(view->sheetPresenter()->isPresenting());
    auto* sheet = qobject_cast<KVTrashConfirmSheet*>(view->sheetPresenter()->sheet());
    EXPECT_EQ(focused(), sheet->confirmButton()) << describe(focused());
    press(Qt::Key_Return);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return view->listModel()->rowCount() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), list) << describe(focused());
    EXPECT_EQ(view->listModel()->fileAt(list->currentIndex().row()).id_, second);

    // A kind no file has: the list gives way to "Show all", which brings it
    // back with the focus.
    KVChip* other = view->kindChips()->chip(view->kindChips()->chipCount() - 1);
    ASSERT_TRUE(tabTo(other));
    press(Qt::Key_Return);
    ASSERT_NE(view->emptyState(), nullptr);
    QPushButton* showAll = view->emptyState()->findChild<QPushButton*>();
    ASSERT_NE(showAll, nullptr);
    ASSERT_TRUE(tabTo(showAll));
    press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->emptyState(), nullptr);
    EXPECT_EQ(focused(), list) << describe(focused());
}

// Apps by keyboard: Escape empties the search and a second Escape leaves the
// field for the list; Down goes into the list; an application moved to the
// Trash leaves the focus on the list, on the next row.
TEST_F(KeyboardFocusTest, AppsSearchAndUninstallByKeyboard)
{
    open(KVNavTab::apps);
    auto* view = screen<AppsView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return view->listModel()->rowCount() == 3; }));
    QLineEdit* field = view->searchField()->lineEdit();
    RowListView* list = view->list();
    ASSERT_TRUE(tabTo(field));
    sendKey(field, Qt::Key_Z, QStringLiteral("z"));
    ASSERT_EQ(view->query(), QStringLiteral("z"));
    ASSERT_EQ(view->listModel()->rowCount(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(view->query(), QString());
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(view->listModel()->rowCount(), 3);
    EXPECT_EQ(focused(), field) << describe(focused());
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), list) << describe(focused());
    EXPECT_EQ(list->currentIndex().row(), 0);

    ASSERT_TRUE(tabTo(field));
    sendKey(field, Qt::Key_K, QStringLiteral("k"));
    ASSERT_EQ(view->listModel()->rowCount(), 2) << "Inkscape and Krita";
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), list) << describe(focused());
    ASSERT_EQ(list->currentIndex().row(), 0);
    const FilePath next = view->listModel()->appAt(1).id_;

    chooseFromRowMenu(list, QString::fromUtf8("Move to Trash\u2026"));
    ASSERT_TRUE(view->confirmPresenter()->isPresenting());
    EXPECT_EQ(focused(), qobject_cast<KVTrashConfirmSheet*>(view->confirmPresenter()->sheet())->confirmButton())
        << describe(focused());
    press(Qt::Key_Return);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return view->listModel()->rowCount() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), list) << describe(focused());
    EXPECT_EQ(view->listModel()->appAt(list->currentIndex().row()).id_, next);
}

// Storage by keyboard: Ctrl+R from a focused category measures again; the
// focus stays on the screen while the rows are measured anew, and never
// lands on a row that opens nothing.
TEST_F(KeyboardFocusTest, StorageKeepsTheFocusThroughARefresh)
{
    open(KVNavTab::storage);
    auto* view = screen<StorageView>();
    ASSERT_NE(view, nullptr);
    // The screen shows a change of the store once the root view has fed it,
    // at its next frame.
    const auto fed = [&] { return !window->rootView()->hasUpdatePending(); };
    // The first measurement may not have started yet: wait for its rows.
    const auto measured = [&] {
        const auto& rows = view->categoryRows();
        return std::any_of(rows.begin(), rows.end(), [](const auto* row) { return row->isSelectable(); });
    };
    ASSERT_TRUE(EventLoop::spinUntil(
        [&] { return !env.environment->storageBreakdown().hasPendingRun() && fed() && measured(); }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(tabTo(view->categoryRows().first()));
    env.breakdownService->gate.close();
    press(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return env.environment->storageBreakdown().hasPendingRun() && fed(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isAncestorOf(focused()) || focused() == view) << describe(focused());
    EXPECT_TRUE(focused() == view || (focused()->focusPolicy() & Qt::TabFocus)) << describe(focused());
    env.breakdownService->gate.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !env.environment->storageBreakdown().hasPendingRun() && fed(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isAncestorOf(focused())) << describe(focused());
    EXPECT_TRUE(focused()->focusPolicy() & Qt::TabFocus) << describe(focused());
}

// Return held on "Start scan": the scan starts and "Cancel" takes the focus
// while the key is still down, and the repeats, flagged or not, never press
// it (a press that began before the view appeared does nothing).
TEST_F(KeyboardFocusTest, AHeldReturnNeverPressesTheButtonThatTookTheFocus)
{
    for (Repeats how : {Repeats::flagged, Repeats::unflagged}) {
        open(KVNavTab::cleanup);
        DeliberateKeys::forgetHeldKeys();
        auto* idle = cleanup()->currentView();
        QPushButton* start = idle->findChild<QPushButton*>();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(tabTo(start));
        ASSERT_EQ(start->text(), QStringLiteral("Start scan"));
        holdKey(start, Qt::Key_Return, 10, how);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }))
            << "a repeat pressed Cancel";
        EXPECT_FALSE(cleanup()->sheetPresenter()->isPresenting()) << "a repeat ran the results' default action";
        EventLoop::spinUntil([&] { return !model().hasWorkersRunning(); });
        window.reset();
    }
}

// A screen that sends the user to another tab hands the focus on: the
// Overview's scan button (Return) to the Cleanup screen's scan, whose
// Cancel takes it.
TEST_F(KeyboardFocusTest, TheOverviewsScanButtonTakesTheFocusToTheCleanupScreen)
{
    open(KVNavTab::overview);
    auto* overview = screen<OverviewView>();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(tabTo(overview->scanButton()));
    press(Qt::Key_Return);
    ASSERT_EQ(window->rootView()->selection(), KVNavTab::cleanup);
    ASSERT_TRUE(model().state().is<CleaningState::Scanning>());
    auto* scanning = qobject_cast<CleanupScanningView*>(cleanup()->currentView());
    ASSERT_NE(scanning, nullptr);
    EXPECT_EQ(focused(), scanning->cancelButton()) << describe(focused());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), results()->list()) << describe(focused());
}

// A category's sheet opened by keyboard from the Overview ("Downloads" in
// "Where your space goes") shows over the Storage screen and takes the focus
// there: the ring on Done, Tab goes round the sheet only, Escape closes it,
// and the focus goes to the category's row of the Storage screen (the
// Overview's row is gone with its screen).
TEST_F(KeyboardFocusTest, ASheetOpenedFromTheOverviewTakesTheFocusAndGivesItBackToTheRow)
{
    open(KVNavTab::overview);
    const QString downloads = StorageCategory(StorageCategory::downloads).rawValue();
    const auto rowOf = [&downloads](const QList<StorageCategoryRow*>& rows) -> StorageCategoryRow* {
        for (StorageCategoryRow* row : rows)
            if (row->row().id == downloads && row->isSelectable())
                return row;
        return nullptr;
    };
    ASSERT_TRUE(EventLoop::spinUntil([&] {
        auto* overview = screen<OverviewView>();
        return overview && rowOf(overview->storageRows()) != nullptr;
    }));
    ASSERT_TRUE(tabTo(rowOf(screen<OverviewView>()->storageRows())));
    press(Qt::Key_Return);
    ASSERT_EQ(window->rootView()->selection(), KVNavTab::storage);
    auto* storage = screen<StorageView>();
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(storage->presenter()->isPresenting());
    auto* sheet = qobject_cast<StorageCategoryDetailSheet*>(storage->presenter()->sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(EventLoop::spinUntil([&] { return focused() == sheet->doneButton(); })) << describe(focused());
    EXPECT_TRUE(KVPainter::hasKeyboardFocus(sheet->doneButton())) << "no ring on Done";

    QWidget* overlay = storage->presenter()->overlay();
    for (int i = 0; i < 12; ++i) {
        press(Qt::Key_Tab);
        ASSERT_TRUE(overlay->isAncestorOf(focused())) << i << ": " << describe(focused());
    }
    press(Qt::Key_Escape);
    EXPECT_FALSE(storage->presenter()->isPresenting()) << "Escape did not close the sheet";
    EXPECT_EQ(window->rootView()->selection(), KVNavTab::storage);
    StorageCategoryRow* storageRow = rowOf(storage->categoryRows());
    ASSERT_NE(storageRow, nullptr);
    EXPECT_TRUE(EventLoop::spinUntil([&] { return focused() == storageRow; })) << describe(focused());
}

// By mouse alone: the Cleanup tab, "Start scan", then Return on the results
// asks to confirm the clean-up. The focus Qt gives the window as it opens
// (the Overview tab, with no ring) stays there, as tabs and buttons take no
// focus from a click, and Return never presses it; a tab that shows the
// ring (reached with Tab before the clicks) is what Return presses.
TEST_F(KeyboardFocusTest, ReturnAfterTheMousePressesOnlyWhatShowsTheRing)
{
    for (const bool ringOnATab : {false, true}) {
        SCOPED_TRACE(ringOnATab ? "the ring on the Storage tab" : "no ring");
        open(KVNavTab::overview);
        KVNavBar* tabs = window->rootView()->navBar();
        if (ringOnATab) {
            ASSERT_TRUE(tabTo(tabs->button(KVNavTab::storage)));
        } else {
            ASSERT_FALSE(window->testAttribute(Qt::WA_KeyboardFocusChange));
            ASSERT_NE(qobject_cast<QAbstractButton*>(focused()), nullptr)
                << "the window opens with the focus on " << describe(focused());
        }
        click(tabs->button(KVNavTab::cleanup));
        ASSERT_EQ(window->rootView()->selection(), KVNavTab::cleanup);
        QPushButton* start = cleanup()->currentView()->findChild<QPushButton*>();
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(start->text(), QStringLiteral("Start scan"));
        click(start);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return results() != nullptr && !model().hasWorkersRunning(); }));
        QCoreApplication::processEvents();
        press(Qt::Key_Return);
        if (ringOnATab) {
            EXPECT_EQ(window->rootView()->selection(), KVNavTab::storage) << "Return did not press the tab";
        } else {
            EXPECT_EQ(window->rootView()->selection(), KVNavTab::cleanup) << "Return switched the screen";
            EXPECT_TRUE(model().state().is<CleaningState::Confirming>()) << describe(focused());
        }
        EventLoop::spinUntil([&] { return !model().hasWorkersRunning(); });
        window.reset();
    }
}

} // namespace
