// Where the keyboard focus goes when a screen's sheet opens and closes: into
// the sheet on a named control (the default button, what Return does, or
// Done on the sheets that only show), and back to the control that opened it
// however the sheet goes (Escape, its cancel button, a click on the dimmer,
// its action); when that control is gone, hidden or no longer a focus stop,
// to the screen's list, or with no list to its header's button. Each sheet
// is opened from the keyboard, as the focus matters most to someone who uses
// no mouse.
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "DesktopActionsRecorder.h"
#include "../storage/StorageFixtures.h"

#include "design/KVSheetActions.h"
#include "design/KVSheetPresenter.h"
#include "design/KVTrashConfirmSheet.h"
#include "platform/ManualClock.h"
#include "screens/apps/AppDetailSheet.h"
#include "screens/apps/AppsListModel.h"
#include "screens/apps/AppsView.h"
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/largefiles/LargeFilesView.h"
#include "screens/overview/StorageCategoryRow.h"
#include "screens/storage/StorageCategoryDetailSheet.h"
#include "screens/storage/StorageView.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace DesignTestSupport;

namespace {

// "QPushButton “Cancel”", for the messages of failed expectations.
std::string describe(QWidget* widget)
{
    if (!widget)
        return "nothing";
    QString name;
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget))
        name = face->text(QAccessible::Name);
    return std::string(widget->metaObject()->className()) + " \u201c" + name.toStdString() + "\u201d";
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

// One screen in a window with one kind of sheet, and what its focus should do.
class FocusScreen {
public:
    virtual ~FocusScreen() = default;

    // Puts the focus on the control that opens the sheet and opens it with
    // the keyboard.
    virtual void open() = 0;
    virtual KVSheetPresenterBase* presenter() const = 0;
    // The control that opened the sheet.
    virtual QWidget* opener() const = 0;
    // The named control the sheet focuses when it opens.
    virtual QWidget* sheetFocus() const = 0;
    // The sheet's action (what it is there for), and where the focus goes
    // after it: back to the opener unless the action took it away.
    virtual void act() = 0;
    virtual QWidget* focusAfterAction() const { return opener(); }
    // Takes the opener away while the sheet is shown, as an update of the
    // screen under the sheet would.
    virtual void loseOpener() = 0;
    // The screen's list.
    virtual QWidget* list() const = 0;
    // The button of the screen's header, where the focus goes with no list.
    virtual QWidget* headerButton() const = 0;

    void pressCancel() { click(KVSheetActions::cancelButton(presenter()->sheet())); }

protected:
    // The screen in a window below a stand-in for the window's tab bar, so
    // that focus moved on by Qt's own rules (to the next stop, wrapping
    // round) leaves the screen as it would in the program.
    void show(QWidget* screen)
    {
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QPushButton(QStringLiteral("Overview")));
        column->addWidget(screen, 1);
        window.setCentralWidget(central);
        render(&window, QSize(1000, 800));
        QApplication::setActiveWindow(&window);
        window.setFocus();
    }

    // Focuses `row` of `list` and presses `key` on it.
    static void keyOnRow(RowListView* list, int opener_, int key)
    {
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(opener_, 0));
        sendKey(list, key);
    }

    QMainWindow window;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
};

// The Apps screen: the detail sheet of the application whose row has the
// focus (Return), or the uninstall confirmation reached from it.
class AppsScreen : public FocusScreen {
public:
    explicit AppsScreen(bool uninstall) : toUninstall(uninstall)
    {
        view = new AppsView(desktop.actions(), clock, FilePath("/home/ann"));
        for (const char* name : {"Blender", "Krita"}) {
            InstalledApp app;
            app.id_ = FilePath(QByteArray("/Applications/") + name + ".app");
            app.name = QString::fromLatin1(name);
            app.sizeBytes = 300'000'000;
            apps << app;
        }
        QObject::connect(view, &AppsView::uninstallRequested, view, [this](const InstalledApp& app) {
            apps.removeIf([&](const InstalledApp& listed) { return listed.id_ == app.id_; });
            push();
            view->finishUninstall(app, FileActions::TrashOutcome{{app.id_}, {}, {}});
        });
        push();
        show(view);
    }

    void open() override
    {
        keyOnRow(view->list(), view->listModel()->rowOf(apps.last().id_), Qt::Key_Return);
        if (toUninstall && detail())
            click(detail()->uninstallButton());
    }
    KVSheetPresenterBase* presenter() const override
    {
        return toUninstall ? view->confirmPresenter() : view->detailPresenter();
    }
    QWidget* opener() const override { return view->list(); }
    QWidget* sheetFocus() const override
    {
        if (toUninstall) {
            auto* sheet = qobject_cast<KVTrashConfirmSheet*>(presenter()->sheet());
            return sheet ? sheet->confirmButton() : nullptr;
        }
        return detail() ? detail()->doneButton() : nullptr;
    }
    // "Open" on the details; "Move to Trash" on the confirmation, after
    // which the application's row goes and the list keeps the focus.
    void act() override
    {
        if (toUninstall)
            click(qobject_cast<KVTrashConfirmSheet*>(presenter()->sheet())->confirmButton());
        else
            click(detail()->openButton());
    }
    // Every application is gone: the list gives way to its empty state.
    void loseOpener() override
    {
        apps.clear();
        push();
    }
    QWidget* list() const override { return view->list(); }
    QWidget* headerButton() const override { return view->refreshButton(); }

private:
    void push() { view->setInputs(InstalledAppsStore::Ready{}, apps); }
    AppDetailSheet* detail() const { return qobject_cast<AppDetailSheet*>(view->detailPresenter()->sheet()); }

    bool toUninstall;
    AppsView* view = nullptr;
    QList<InstalledApp> apps;
};

// The Large Files screen's Trash confirmation, asked for with the selection
// bar's "Move to Trash" or with "Move to Trash…" in a row's menu.
class LargeFilesScreen : public FocusScreen {
public:
    explicit LargeFilesScreen(bool fromMenu) : menu(fromMenu)
    {
        view = new LargeFilesView(desktop.actions(), clock, FilePath("/home/ann"));
        QObject::connect(view, &LargeFilesView::trashRequested, view, [this](const QList<LargeFile>&) { ++moves; });
        for (const char* path : {"/home/ann/Videos/trip.mkv", "/home/ann/Videos/dive.mkv"})
            files << LargeFile(FilePath(path), std::nullopt, 6'000'000'000, std::nullopt, LargeFileKind::video);
        ticked = {files.first().id_};
        push();
        show(view);
    }

    void open() override
    {
        if (menu) {
            keyOnRow(view->list(), view->listModel()->rowOf(files.first().id_), Qt::Key_Menu);
            QMenu* shown = view->list()->openMenu();
            ASSERT_NE(shown, nullptr);
            QAction* move = menuAction(shown, QString::fromUtf8("Move to Trash\u2026"));
            ASSERT_NE(move, nullptr);
            // As a menu does it: it closes (giving the focus back), then acts.
            shown->close();
            move->trigger();
        } else {
            view->moveToTrashButton()->setFocus(Qt::TabFocusReason);
            sendKey(view->moveToTrashButton(), Qt::Key_Space);
        }
    }
    KVSheetPresenterBase* presenter() const override { return view->sheetPresenter(); }
    QWidget* opener() const override { return menu ? static_cast<QWidget*>(view->list()) : view->moveToTrashButton(); }
    QWidget* sheetFocus() const override
    {
        auto* sheet = qobject_cast<KVTrashConfirmSheet*>(presenter()->sheet());
        return sheet ? sheet->confirmButton() : nullptr;
    }
    void act() override { click(qobject_cast<KVTrashConfirmSheet*>(presenter()->sheet())->confirmButton()); }
    // The bar's button is disabled while the move runs: the list takes the focus.
    QWidget* focusAfterAction() const override { return menu ? opener() : list(); }
    // Nothing is ticked any more: the selection bar goes, the rows stay.
    void untick()
    {
        ticked.clear();
        push();
    }
    // Every file is gone (another window moved them): no rows, no selection bar.
    void loseOpener() override
    {
        files.clear();
        ticked.clear();
        push();
    }
    QWidget* list() const override { return view->list(); }
    QWidget* headerButton() const override { return view->scanButton(); }

private:
    void push() { view->setInputs(LargeFilesStore::Ready{clock.now()}, files, 0, ticked); }

    bool menu;
    LargeFilesView* view = nullptr;
    QList<LargeFile> files;
    QSet<FilePath> ticked;
    int moves = 0;
};

// The Storage screen's detail sheet of the category whose row has the focus
// (Return); its action is "Open Apps tab" on the applications category.
class StorageScreen : public FocusScreen {
public:
    StorageScreen()
    {
        view = new StorageView(desktop.actions(), clock, FilePath("/home/ann"));
        QObject::connect(view, &StorageView::focusedCategoryChanged, view,
                         [this](std::optional<StorageCategory> category) { view->setFocusedCategory(category); });
        view->setData(StorageFixtures::data(StorageFixtures::allSizes()));
        show(view);
    }

    void open() override
    {
        StorageCategoryRow* first = view->categoryRows().value(0);
        opener_ = first;
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->row().title, QStringLiteral("Applications"));
        opener_->setFocus(Qt::TabFocusReason);
        sendKey(opener_, Qt::Key_Return);
    }
    KVSheetPresenterBase* presenter() const override { return view->presenter(); }
    QWidget* opener() const override { return opener_; }
    QWidget* sheetFocus() const override { return view->detailSheet() ? view->detailSheet()->doneButton() : nullptr; }
    void act() override { click(view->detailSheet()->openAppsButton()); }
    // A new measurement starts: the rows show what is known, none of them a
    // category that opens a sheet.
    void loseOpener() override
    {
        StorageData idle;
        idle.composition = StorageComposition(StorageFixtures::disk(), {}, {}, std::nullopt);
        view->setData(idle);
    }
    // The category rows.
    QWidget* list() const override { return view->categoryRows().value(0); }
    QWidget* headerButton() const override { return view->refreshButton(); }

private:
    StorageView* view = nullptr;
    QWidget* opener_ = nullptr;
};

struct ScreenKind {
    const char* name;
    std::function<std::unique_ptr<FocusScreen>()> make;
};

const ScreenKind screenKinds[] = {
    {"app details", [] { return std::make_unique<AppsScreen>(false); }},
    {"uninstall", [] { return std::make_unique<AppsScreen>(true); }},
    {"large files, selection bar", [] { return std::make_unique<LargeFilesScreen>(false); }},
    {"large files, row menu", [] { return std::make_unique<LargeFilesScreen>(true); }},
    {"storage category", [] { return std::make_unique<StorageScreen>(); }},
};

} // namespace

class SheetFocusTest : public DesignTest {};

TEST_F(SheetFocusTest, TheSheetTakesTheFocusOnANamedControl)
{
    for (const ScreenKind& kind : screenKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<FocusScreen> screen = kind.make();
        screen->open();
        ASSERT_TRUE(screen->presenter()->isPresenting());
        ASSERT_NE(screen->sheetFocus(), nullptr);
        EXPECT_EQ(focused(), screen->sheetFocus()) << describe(focused());
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(focused())->text(QAccessible::Name).isEmpty());
    }
}

TEST_F(SheetFocusTest, EveryWayOfClosingGivesTheFocusBackToTheOpener)
{
    struct Way {
        const char* name;
        std::function<void(FocusScreen&)> close;
        bool acts;
    };
    const Way ways[] = {
        {"Escape", [](FocusScreen&) { sendKey(focused(), Qt::Key_Escape); }, false},
        {"the cancel button", [](FocusScreen& screen) { screen.pressCancel(); }, false},
        {"the dimmer", [](FocusScreen& screen) { clickAt(screen.presenter()->overlay(), QPointF(4, 4)); }, false},
        {"the action", [](FocusScreen& screen) { screen.act(); }, true},
    };
    for (const ScreenKind& kind : screenKinds) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(kind.name) + ", " + way.name);
            std::unique_ptr<FocusScreen> screen = kind.make();
            screen->open();
            ASSERT_TRUE(screen->presenter()->isPresenting());
            way.close(*screen);
            EXPECT_FALSE(screen->presenter()->isPresenting());
            QWidget* expected = way.acts ? screen->focusAfterAction() : screen->opener();
            EXPECT_EQ(focused(), expected) << describe(focused()) << " instead of " << describe(expected);
        }
    }
}

// Each screen loses its opener with its list (no applications, no files, no
// category that opens): the focus goes to the header's button.
TEST_F(SheetFocusTest, WithTheOpenerAndTheListGoneTheFocusGoesToTheHeadersButton)
{
    for (const ScreenKind& kind : screenKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<FocusScreen> screen = kind.make();
        screen->open();
        ASSERT_TRUE(screen->presenter()->isPresenting());
        screen->loseOpener();
        ASSERT_TRUE(screen->presenter()->isPresenting()) << "the sheet stays while the screen changes under it";
        EXPECT_EQ(focused(), screen->sheetFocus()) << "the focus stays in the sheet: " << describe(focused());
        sendKey(focused(), Qt::Key_Escape);
        EXPECT_FALSE(screen->presenter()->isPresenting());
        EXPECT_EQ(focused(), screen->headerButton())
            << describe(focused()) << " instead of " << describe(screen->headerButton());
    }
}

// The selection bar that opened the Trash confirmation goes (another window
// cleared the ticks) while the files stay: the focus goes to the list.
TEST_F(SheetFocusTest, WithTheOpenerGoneTheFocusGoesToTheScreensList)
{
    LargeFilesScreen screen(false);
    screen.open();
    ASSERT_TRUE(screen.presenter()->isPresenting());
    screen.untick();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !screen.opener()->isVisible(); }));
    sendKey(focused(), Qt::Key_Escape);
    EXPECT_FALSE(screen.presenter()->isPresenting());
    EXPECT_EQ(focused(), screen.list()) << describe(focused());
}
