// Return and Escape on every kind of in-window sheet, with the keys arriving
// as X delivers them to a busy program: a held key's repeats with or without
// Qt's auto-repeat flag, a key already down when the sheet appears. Only a
// deliberate press confirms or cancels, and Return presses the button that
// shows the focus ring.
#include "../cleanup/CleanupScreenServices.h"
#include "../cleanup/CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "RowListDriver.h"

#include "design/KVSheetActions.h"
#include "design/KVSheetPresenter.h"
#include "platform/ManualClock.h"
#include "screens/apps/AppDetailSheet.h"
#include "screens/apps/AppsView.h"
#include "screens/apps/AppsListModel.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/largefiles/LargeFilesView.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace DesignTestSupport;

namespace {

// A screen in a window with one kind of sheet: how the sheet comes up and
// what its buttons did.
class SheetScreen {
public:
    virtual ~SheetScreen() = default;

    // Brings the sheet up with a click, unless a key already did.
    virtual void open() = 0;
    virtual bool isShown() const = 0;
    // The sheet shown.
    virtual QWidget* sheet() const = 0;
    // The moves to the Trash (or clean-ups) confirmed so far.
    virtual int confirmed() const = 0;
    // Whether the sheet has a default button (which the focus starts on);
    // else the focus starts on its Done.
    virtual bool hasDefault() const { return true; }

    QWidget* focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : &window; }

protected:
    void show(QWidget* screen)
    {
        window.setCentralWidget(screen);
        render(&window, QSize(1000, 800));
        QApplication::setActiveWindow(&window);
        window.setFocus();
    }
    // Deletes the screen while what it was made with is still there.
    void close() { delete window.takeCentralWidget(); }

    QMainWindow window;
};

// The cleanup confirmation over the results of a scan. Return on the results
// presses "Clean", which brings the sheet up.
class CleanupScreen : public SheetScreen, private CleanupScreenServices {
public:
    CleanupScreen()
    {
        disk->set(40'000'000'000, 500'000'000'000);
        viewModel =
            std::make_unique<CleaningViewModel>(std::ref(scans), cleaner, disk, history, &exclusions, Clock::system());
        screen = new CleanupView(*viewModel, history, exclusions, desktop.actions(), Clock::system(), std::nullopt);
        show(screen);
        viewModel->startScan();
        scans.scans.back()->finish(
            ScanResult{{CleanupTestItem{.name = "a.zip", .logicalSize = 1'000'000, .isSelected = true}.make(),
                        CleanupTestItem{.name = "b.zip", .logicalSize = 2'000'000, .isSelected = true}.make()},
                       1.0,
                       {}});
        EventLoop::spinUntil([&] { return screen->resultsView() != nullptr; });
    }

    ~CleanupScreen() override
    {
        // A clean-up that began runs to its end before the screen goes.
        if (viewModel->state().is<CleaningState::Cleaning>()) {
            cleaner->call(0).finish(CleanupSummary{});
            EventLoop::spinUntil([&] { return !viewModel->state().is<CleaningState::Cleaning>(); });
        }
        close();
    }

    void open() override
    {
        if (!isShown())
            click(screen->resultsView()->cleanButtonWidget());
    }
    bool isShown() const override { return screen->sheetPresenter()->isPresenting(); }
    QWidget* sheet() const override { return screen->sheetPresenter()->sheet(); }
    int confirmed() const override
    {
        // Confirming starts the clean-up at once; the cleaner is called from
        // its worker a moment later.
        if (viewModel->state().is<CleaningState::Cleaning>())
            EventLoop::spinUntil([&] { return cleaner->callCount() > 0; });
        return int(cleaner->callCount());
    }

private:
    std::unique_ptr<CleaningViewModel> viewModel;
    CleanupView* screen = nullptr;
};

// The Large Files screen's Trash confirmation for the ticked files.
class LargeFilesScreen : public SheetScreen {
public:
    LargeFilesScreen()
    {
        view = new LargeFilesView(desktop.actions(), clock, FilePath("/home/ann"));
        QObject::connect(view, &LargeFilesView::trashRequested, view,
                         [this](const QList<LargeFile>&) { ++confirmed_; });
        const FilePath file("/home/ann/Videos/trip.mkv");
        view->setInputs(LargeFilesStore::Ready{clock.now()},
                        {LargeFile(file, std::nullopt, 6'000'000'000, std::nullopt, LargeFileKind::video)}, 0, {file});
        show(view);
    }
    ~LargeFilesScreen() override { close(); }

    void open() override
    {
        if (!isShown())
            click(view->moveToTrashButton());
    }
    bool isShown() const override { return view->sheetPresenter()->isPresenting(); }
    QWidget* sheet() const override { return view->sheetPresenter()->sheet(); }
    int confirmed() const override { return confirmed_; }

private:
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    LargeFilesView* view = nullptr;
    int confirmed_ = 0;
};

// The Apps screen with one application: its detail sheet (no default button:
// Return does nothing there, Escape presses "Done"), or the uninstall
// confirmation reached from it.
class AppsScreen : public SheetScreen {
public:
    explicit AppsScreen(bool uninstall) : hasDefault_(uninstall)
    {
        view = new AppsView(desktop.actions(), clock, FilePath("/home/ann"));
        QObject::connect(view, &AppsView::uninstallRequested, view, [this](const InstalledApp&) { ++confirmed_; });
        app.id_ = FilePath("/Applications/Krita.app");
        app.name = QStringLiteral("Krita");
        app.sizeBytes = 300'000'000;
        view->setInputs(InstalledAppsStore::Ready{}, {app});
        show(view);
    }
    ~AppsScreen() override { close(); }

    void open() override
    {
        if (isShown())
            return;
        RowListDriver::click(view->list(), view->listModel()->rowOf(app.id_));
        if (hasDefault_)
            click(qobject_cast<AppDetailSheet*>(view->detailPresenter()->sheet())->uninstallButton());
    }
    bool isShown() const override
    {
        return (hasDefault_ ? view->confirmPresenter() : view->detailPresenter())->isPresenting();
    }
    QWidget* sheet() const override
    {
        return (hasDefault_ ? view->confirmPresenter() : view->detailPresenter())->sheet();
    }
    int confirmed() const override { return confirmed_; }
    bool hasDefault() const override { return hasDefault_; }

private:
    bool hasDefault_;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    AppsView* view = nullptr;
    InstalledApp app;
    int confirmed_ = 0;
};

struct SheetKind {
    const char* name;
    std::function<std::unique_ptr<SheetScreen>()> make;
};

const SheetKind sheetKinds[] = {
    {"cleanup", [] { return std::make_unique<CleanupScreen>(); }},
    {"large files", [] { return std::make_unique<LargeFilesScreen>(); }},
    {"apps", [] { return std::make_unique<AppsScreen>(false); }},
    {"uninstall", [] { return std::make_unique<AppsScreen>(true); }},
};

const Repeats repeatKinds[] = {Repeats::flagged, Repeats::unflagged, Repeats::mixed};

const char* nameOf(Repeats how)
{
    switch (how) {
    case Repeats::flagged:
        return "flagged repeats";
    case Repeats::unflagged:
        return "unflagged repeats";
    case Repeats::mixed:
        return "mixed repeats";
    }
    return "";
}

} // namespace

class SheetKeysTest : public DesignTest {};

TEST_F(SheetKeysTest, AFreshPressActsOnceHoweverLongTheKeyIsHeld)
{
    for (const SheetKind& kind : sheetKinds) {
        for (Repeats how : repeatKinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(how));
            // Return: the focused button once, the default button the
            // focus starts on (or Done on a sheet without one).
            std::unique_ptr<SheetScreen> screen = kind.make();
            screen->open();
            ASSERT_TRUE(screen->isShown());
            holdKey(screen->focus(), Qt::Key_Return, 8, how);
            EXPECT_EQ(screen->confirmed(), screen->hasDefault() ? 1 : 0);
            EXPECT_FALSE(screen->isShown());

            // Return with the ring moved to Cancel: Cancel once; nothing moves.
            screen = kind.make();
            screen->open();
            KVSheetActions::cancelButton(screen->sheet())->setFocus(Qt::BacktabFocusReason);
            holdKey(screen->focus(), Qt::Key_Return, 8, how);
            EXPECT_FALSE(screen->isShown());
            EXPECT_EQ(screen->confirmed(), 0);

            // Escape: the cancel button once; nothing moves.
            screen = kind.make();
            screen->open();
            holdKey(screen->focus(), Qt::Key_Escape, 8, how);
            EXPECT_FALSE(screen->isShown());
            EXPECT_EQ(screen->confirmed(), 0);
        }
    }
}

TEST_F(SheetKeysTest, AKeyDownBeforeTheSheetCameNeverActsOnIt)
{
    for (const SheetKind& kind : sheetKinds) {
        for (Repeats how : repeatKinds) {
            for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(how) + ", "
                             + (key == Qt::Key_Return ? "Return" : "Escape"));
                std::unique_ptr<SheetScreen> screen = kind.make();
                // The key goes down on the screen (on the cleanup results
                // Return presses "Clean", which brings the sheet up); the
                // sheet comes while it is held, and gets the repeats.
                pressKeyDown(screen->focus(), key);
                screen->open();
                ASSERT_TRUE(screen->isShown());
                repeatKey(screen->focus(), key, 12, how);
                EXPECT_TRUE(screen->isShown()) << "a repeat acted";
                EXPECT_EQ(screen->confirmed(), 0);
                releaseKey(screen->focus(), key);
                EXPECT_TRUE(screen->isShown()) << "the release acted";

                // A fresh press after the sheet came acts: Return on the
                // focused button (the default, or Done), Escape on Cancel.
                sendKey(screen->focus(), key);
                const bool confirms = key == Qt::Key_Return && screen->hasDefault();
                EXPECT_EQ(screen->confirmed(), confirms ? 1 : 0);
                EXPECT_FALSE(screen->isShown());
            }
        }
    }
}
