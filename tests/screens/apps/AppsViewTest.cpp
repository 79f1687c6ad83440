// The Apps screen as a widget: rows as sizes arrive, tiles, search and order,
// the detail sheet, the uninstall confirmation and its notices, and what the
// screen shows to assistive technology.
#include "screens/apps/AppDetailSheet.h"
#include "screens/apps/AppsView.h"
#include "screens/apps/AppsListModel.h"
#include "screens/apps/InstalledAppRowDelegate.h"
#include "screens/common/RowFigureMotion.h"
#include "screens/common/RowListView.h"
#include "screens/common/MetricTileGrid.h"
#include "screens/common/TrashNoticeArea.h"

#include "AccessibleTree.h"
#include "ChipDriver.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "ModelSignalLog.h"
#include "RowListDriver.h"
#include "SteppedAnimationDriver.h"

#include "design/KVChip.h"
#include "design/KVColor.h"
#include "design/KVMotion.h"
#include "design/KVChipPicker.h"
#include "design/KVElidedLabel.h"
#include "design/KVEmptyState.h"
#include "design/KVMetricBlock.h"
#include "design/KVNotice.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVScreenHeader.h"
#include "design/KVSearchField.h"
#include "design/KVSheetPresenter.h"
#include "design/KVSkeletonRows.h"
#include "design/KVStatusPill.h"
#include "design/KVTrashConfirmSheet.h"
#include "platform/ManualClock.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

using namespace DesignTestSupport;
using Outcome = FileActions::TrashOutcome;

namespace {

// The screen shortens paths below this folder to "~".
const FilePath home("/home/ann");

// Makes an application with no size, version, date or bundle identifier. Tests fill in the fields
// they are about.
InstalledApp app(const char* name, const char* folder = "/Applications")
{
    InstalledApp made;
    made.id_ = FilePath(QByteArray(folder) + "/" + name + ".app");
    made.name = QString::fromUtf8(name);
    return made;
}

// Reads the names from the list widget rather than from the test's own data, so it gives the rows
// as searched and sorted by the screen.
QStringList rowNames(const AppsView* view)
{
    QStringList names;
    names = RowListDriver::column(view->list());
    return names;
}

} // namespace

// The screen in a window, fed as the root view feeds it from the store.
class AppsViewTest : public DesignTest {
protected:
    // Leaves each test with four unmeasured applications in a rendered, active window. The inputs
    // are pushed before the rendering, so the rows exist when the window is first laid out.
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        view = new AppsView(desktop.actions(), clock, home);
        // The window becomes the view's parent and deletes it. The plain pointer kept in view is
        // therefore valid as long as window is.
        window->setCentralWidget(view);
        QObject::connect(view, &AppsView::reloadRequested, [this] { ++reloads; });
        // The move's end is reported back later, by each test.
        QObject::connect(view, &AppsView::uninstallRequested, [this](const InstalledApp& moving) {
            // Stands in for the part that moves files. The application is kept by value, because
            // the signal's argument is a reference that may be gone when the test calls the
            // completion. Both lists grow together, one entry for each request.
            uninstalls << moving;
            completions << [this, moving](const Outcome& outcome) { view->finishUninstall(moving, outcome); };
        });
        // The tests address these by index. Inkscape at 2 is the one with a version, a bundle
        // identifier and a folder below home, while the other three show what happens without
        // them.
        apps = {app("Blender"), app("Darktable"), app("Inkscape", "/home/ann/Applications"), app("Krita")};
        apps[2].version = "1.3.2";
        apps[2].bundleIdentifier = "org.inkscape.Inkscape";
        phase = InstalledAppsStore::Measuring{0, 4};
        push();
        render(window.get(), QSize(1000, 900));
        // Key presses and shortcuts go to the active window and its focus widget, so both have to
        // be in place before a test sends any.
        QApplication::setActiveWindow(window.get());
        window->setFocus();
    }

    // Tests change phase and apps first and then call this; until then the view shows the previous
    // inputs.
    void push() { view->setInputs(phase, apps); }

    // Records one size and derives the phase from the index, so sizes have to come in list order.
    // Index 1 gives Measuring{2, 4}, and the last index ends the measuring with Ready. The total
    // of 4 is fixed and fits the list from SetUp.
    void measure(int index, qint64 bytes)
    {
        apps[index].sizeBytes = bytes;
        phase = index + 1 == apps.size() ? InstalledAppsStore::Phase(InstalledAppsStore::Ready{})
                                         : InstalledAppsStore::Phase(InstalledAppsStore::Measuring{index + 1, 4});
        push();
    }

    // Falls back to the window when no widget has the focus, so a key press has a target even
    // after a sheet has closed.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }

    // Gives null when no sheet is up, and also when the sheet is of another type. Tests check this
    // before they use it. The accessor for the confirmation works the same way.
    AppDetailSheet* detailSheet() const { return qobject_cast<AppDetailSheet*>(view->detailPresenter()->sheet()); }
    KVTrashConfirmSheet* confirmSheet() const
    {
        return qobject_cast<KVTrashConfirmSheet*>(view->confirmPresenter()->sheet());
    }

    // Ages and the 30-day window are measured from this fixed moment.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    std::unique_ptr<QMainWindow> window;
    AppsView* view = nullptr;
    InstalledAppsStore::Phase phase = InstalledAppsStore::Idle{};
    QList<InstalledApp> apps;
    int reloads = 0;
    QList<InstalledApp> uninstalls;
    // Callbacks that end the moves, oldest first. A test takes one out and calls it with the
    // outcome it wants to see.
    QList<std::function<void(const Outcome&)>> completions;
};

TEST_F(AppsViewTest, SizesArriveOneByOneIntoTheSameRows)
{
    const AppsListModel* model = view->listModel();
    // Attached before the first size arrives, so that a reset at any later point would be noticed.
    ModelSignalLog log(model);
    EXPECT_EQ(rowNames(view), (QStringList{"Blender", "Darktable", "Inkscape", "Krita"}));
    EXPECT_TRUE(view->measuringPill()->isVisible());
    EXPECT_FALSE(view->refreshButton()->isEnabled());
    EXPECT_EQ(model->index(0).data(AppsListModel::sizeTextRole).toString(), "") << "measuring";

    // The second size changes one row; the first (a new largest) rescales every bar.
    measure(0, 1'000'000'000);
    // The first size changes the largest value and with it each bar. Those entries are dropped, so
    // that the next check sees the second size alone.
    log.clear();
    measure(1, 250'000'000);
    // 250 MB stays below the largest size of 1 GB, so the other bars keep their scale and one
    // change, from row 1 to row 1, is enough.
    EXPECT_EQ(log.entries, (QList<ModelSignalLog::Entry>{{ModelSignalLog::Kind::changed, 1, 1}}));
    measure(2, 500'000'000);
    // The last size is 0, which is still a measurement: it ends the measuring phase, and the row
    // reads "0 B" where an unmeasured one has an empty text.
    measure(3, 0);
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0) << "the rows are kept, not rebuilt";
    EXPECT_EQ(model->index(0).data(AppsListModel::sizeTextRole).toString(), "1 GB");
    EXPECT_DOUBLE_EQ(model->index(0).data(AppsListModel::fractionRole).toDouble(), 1.0);
    // 500 MB against the largest size of 1 GB.
    EXPECT_DOUBLE_EQ(model->index(2).data(AppsListModel::fractionRole).toDouble(), 0.5);
    EXPECT_EQ(model->index(3).data(AppsListModel::sizeTextRole).toString(), "0 B");
    EXPECT_DOUBLE_EQ(model->index(3).data(AppsListModel::fractionRole).toDouble(), 0.0);
    EXPECT_FALSE(view->measuringPill()->isVisible());
    EXPECT_TRUE(view->refreshButton()->isEnabled());
    // 1 GB + 250 MB + 500 MB + 0 = 1.75 GB.
    EXPECT_EQ(view->header()->subtitleLabel()->text(), QString::fromUtf8("4 applications \u00B7 1.75 GB"));

    // Ctrl+R refreshes while enabled.
    sendKeyWith(focus(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(reloads, 1);
}

// As its size arrives a row's bar grows along the fill motion; a new size of
// a measured application rolls in; only rows in sight move.
TEST_F(AppsViewTest, ArrivingSizesGrowTheBarAndRollTheFigure)
{
    RowListView* list = view->list();
    const auto* delegate = qobject_cast<const InstalledAppRowDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The painted fill of row 0's bar, in points.
    const auto fill = [&] {
        // Paints the list anew and counts the points along the middle of the bar that are close to
        // the fill colour. This measures what is on screen, where the model would already hold the
        // final fraction.
        const QImage image = list->grab().toImage();
        // The row's rectangle includes the divider below it, which has to come off before the
        // delegate's geometry applies.
        const QRect row = list->rowRect(0).adjusted(0, 0, 0, -RowDelegate::dividerHeight);
        const QRect bar = InstalledAppRowDelegate::geometry(row, 0).bar;
        // Geometry is in points but the image is in device pixels, so positions are scaled before
        // a pixel is looked up.
        const qreal ratio = image.devicePixelRatio();
        int width = 0;
        for (int x = bar.left(); x <= bar.right(); ++x)
            if (near(image.pixelColor(QPoint(x, bar.center().y()) * ratio), KVColor::categoryApplications, 8))
                ++width;
        return width;
    };
    // Cuts out the strip to the left of the chevron, where the size is painted. A figure in the
    // middle of a roll can't be read as text, so the test compares pictures of it.
    const auto sizeArea = [&] {
        const QRect row = list->rowRect(0).adjusted(0, 0, 0, -RowDelegate::dividerHeight);
        const QRect size = InstalledAppRowDelegate::geometry(row, 0).chevron.adjusted(-80, 0, -20, 0);
        return list->grab().toImage().copy(size);
    };
    const QRect fullBar =
        InstalledAppRowDelegate::geometry(list->rowRect(0).adjusted(0, 0, 0, -RowDelegate::dividerHeight), 0).bar;
    EXPECT_EQ(fill(), 0) << "nothing measured yet";

    // Switched on for this test and off again at its end, since the setting is global and would
    // otherwise carry over into later tests.
    KVMotion::setAnimationsEnabled(true);
    // Moves the animations on by hand, so the frames seen here don't depend on how fast the
    // machine is.
    SteppedAnimationDriver driver;
    measure(0, 4'000'000'000);
    // The list was just repainted with the new size, yet nothing is filled. The motion has begun
    // but no step has been taken.
    EXPECT_EQ(fill(), 0) << "the bar starts from where it was";
    ASSERT_TRUE(delegate->figureMotion()->isMoving());
    ASSERT_TRUE(driver.stepUntil([&] { return fill() > fullBar.width() / 5; }));
    // Having passed a fifth of the width, the bar must still be below nine tenths. A bar that
    // jumped straight to its end would fail here.
    EXPECT_LT(fill(), fullBar.width() * 9 / 10) << "on its way";
    ASSERT_TRUE(driver.stepUntil([&] { return !delegate->figureMotion()->isMoving(); }));
    // It is the one measured application, so it is also the largest and its fraction is 1. Two
    // points are allowed for the ends of the bar.
    EXPECT_NEAR(fill(), fullBar.width(), 2) << "the largest application's bar is full";

    const QImage before = sizeArea();
    // Still the largest size, so the bar stays full and only the figure has something to animate.
    apps[0].sizeBytes = 7'000'000'000;
    push();
    // The roll's first frame comes with the change, on its way.
    const QImage rolling = sizeArea();
    EXPECT_NE(rolling, before) << "the roll's first frame comes with the change";
    ASSERT_TRUE(delegate->figureMotion()->isMoving());
    ASSERT_TRUE(driver.stepUntil([&] { return !delegate->figureMotion()->isMoving(); }));
    const QImage after = sizeArea();
    EXPECT_NE(after, before);
    // The three pictures have to differ from one another: old figure, a frame in between, and new
    // figure. If the size changed at once, the middle one would equal the last.
    EXPECT_NE(rolling, after) << "the figure rolled rather than changed at once";

    // A search shows its rows at once.
    view->setQuery(QStringLiteral("Krita"));
    // Painting is what would let a motion show itself, so the list is drawn once before the check
    // that none is running.
    list->grab();
    EXPECT_FALSE(delegate->figureMotion()->isMoving());
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(AppsViewTest, TilesAndTheMissingRecentlyUsedChip)
{
    // One size of 2 GB. The total tile keeps the unit apart and so has the value "2", while the
    // largest tile has "2 GB" in one string.
    measure(0, 2'000'000'000);
    EXPECT_EQ(view->tiles()->block(0)->value(), "4");
    EXPECT_EQ(view->tiles()->block(1)->value(), "2");
    EXPECT_EQ(view->tiles()->block(2)->value(), "2 GB");
    EXPECT_EQ(view->tiles()->tiles().at(2).caption, QString("Blender"));
    EXPECT_EQ(view->tiles()->tiles().at(3).label, "Last opened");
    EXPECT_EQ(view->tiles()->tiles().at(3).caption, QString("This system doesn't record when apps were last opened."));
    ASSERT_EQ(view->sortChips()->chipCount(), 2) << "no dates: no \"Recently used\"";

    // A single date changes three things at once: the third sort chip appears, the fourth tile
    // counts instead of explaining, and rows without a date now say so.
    apps[1].lastOpenedAt = clock.now().addDays(-2);
    push();
    EXPECT_EQ(view->sortChips()->chipCount(), 3);
    EXPECT_EQ(view->tiles()->tiles().at(3).label, "Opened in the last 30 days");
    EXPECT_EQ(view->tiles()->block(3)->value(), "1");
    EXPECT_EQ(view->listModel()->index(0).data(AppsListModel::subtitleRole).toString(),
              QString::fromUtf8("No record of being opened \u00B7 /Applications"));
}

TEST_F(AppsViewTest, SearchAndOrder)
{
    // Sizes out of name order, with Krita left unmeasured, so the order by size is Darktable (30),
    // Inkscape (20), Blender (10) and then Krita.
    measure(0, 10);
    measure(1, 30);
    measure(2, 20);
    view->searchField()->lineEdit()->setText("  IN ");
    // QLineEdit sends textEdited for typing but not for setText, so the signal is sent by hand to
    // make the change count as the user's.
    emit view->searchField()->lineEdit()->textEdited("  IN ");
    EXPECT_EQ(rowNames(view), (QStringList{"Inkscape"}));
    EXPECT_EQ(view->shownLabel()->text(), "1 shown");
    // The order is chosen while the search hides three rows. It has to hold for the full list once
    // the search is cleared.
    ChipDriver::click(view->sortChips(), AppsSort::largest);
    view->setQuery("");
    EXPECT_EQ(rowNames(view), (QStringList{"Darktable", "Inkscape", "Blender", "Krita"}));

    view->setQuery(" zz ");
    ASSERT_NE(view->emptyState(), nullptr);
    auto* empty = view->emptyState()->findChild<KVEmptyState*>();
    EXPECT_EQ(empty->titleLabel()->text(), QString::fromUtf8("No apps match \u201C zz \u201D"));
    EXPECT_EQ(empty->messageLabel()->text(), "Try a shorter name, or clear the search to see all 4 apps.");
    // The button in the empty state clears the query and the text in the field together. If one
    // were left behind, the field would show a search that is no longer applied.
    click(view->emptyState()->findChild<QPushButton*>());
    EXPECT_EQ(view->query(), "");
    EXPECT_EQ(view->searchField()->text(), "");
    EXPECT_EQ(view->listModel()->rowCount(), 4);
}

TEST_F(AppsViewTest, TypingOnInASearchThatMatchesNothing)
{
    // Each key narrows or widens the search; from "x" on no app matches, and
    // every key after it goes from no rows to no rows until the search is
    // cleared.
    QLineEdit* edit = view->searchField()->lineEdit();
    const QStringList all{"Blender", "Darktable", "Inkscape", "Krita"};
    struct Key {
        int key;
        QString text;
        QString query;
        QStringList rows;
    };
    // "k" is found in Darktable, Inkscape and Krita, but not in Blender. The two steps between
    // "kx" and "kxy" go from an empty list to an empty list, once by adding a letter and once by
    // removing one.
    const Key keys[] = {
        {Qt::Key_K, "k", "k", {"Darktable", "Inkscape", "Krita"}},
        {Qt::Key_X, "x", "kx", {}},
        {Qt::Key_Y, "y", "kxy", {}},
        {Qt::Key_Backspace, "", "kx", {}},
        {Qt::Key_Backspace, "", "k", {"Darktable", "Inkscape", "Krita"}},
        {Qt::Key_Backspace, "", "", all},
    };
    for (const Key& k : keys) {
        // The same line edit takes each key, so it has to survive the switch between the rows and
        // the empty state.
        pressKey(edit, k.key, k.text);
        SCOPED_TRACE(k.query.toStdString());
        EXPECT_EQ(view->query(), k.query);
        EXPECT_EQ(rowNames(view), k.rows);
        // The empty state exists exactly as long as there are no rows, so it must be gone as soon
        // as a key brings rows back.
        EXPECT_EQ(view->emptyState() != nullptr, k.rows.isEmpty());
    }
}

TEST_F(AppsViewTest, ListingAndEmptyStates)
{
    phase = InstalledAppsStore::Idle{};
    apps.clear();
    push();
    // No applications and the Idle phase mean that the listing is still awaited, so placeholders
    // are shown and not the message that nothing was found.
    EXPECT_TRUE(view->skeleton()->isVisible());
    EXPECT_TRUE(view->refreshButton()->isEnabled());
    EXPECT_EQ(view->header()->subtitleLabel()->text(), "Installed applications and how much space they take.");
    EXPECT_EQ(view->tiles()->tiles().at(3).label, "Opened in the last 30 days");
    EXPECT_EQ(view->tiles()->tiles().at(3).unit, QString("of 0"));

    phase = InstalledAppsStore::Ready{};
    push();
    EXPECT_FALSE(view->skeleton()->isVisible());
    ASSERT_NE(view->emptyState(), nullptr);
    EXPECT_EQ(view->emptyState()->findChild<KVEmptyState*>()->titleLabel()->text(), "No applications found");
    // Unlike a search without a match, this state has nothing to clear and so no button.
    EXPECT_EQ(view->emptyState()->findChild<QPushButton*>(), nullptr);
}

TEST_F(AppsViewTest, DetailSheetShowsTheFactsAndItsButtons)
{
    measure(2, 233'000'000);
    // The row is looked up by identifier, because its position depends on the current search and
    // order.
    RowListDriver::click(view->list(), view->listModel()->rowOf(apps[2].id_));
    ASSERT_NE(detailSheet(), nullptr);
    QStringList facts;
    // Each fact is a pair of labels. The value is read through its accessible name, which carries
    // the same text that a screen reader would get.
    for (const auto& [label, value] : detailSheet()->factLabels())
        facts << label->text() + "=" + qobject_cast<QLabel*>(value)->accessibleName();
    EXPECT_EQ(facts, (QStringList{"Version=1.3.2", "Size=233 MB", "Location=~/Applications/Inkscape.app",
                                  "Last opened=No record", "Bundle ID=org.inkscape.Inkscape"}));
    EXPECT_TRUE(detailSheet()->factLabels().at(0).second->textInteractionFlags() & Qt::TextSelectableByMouse);

    click(detailSheet()->showInFolderButton());
    // One call with one path. The recorder stands in for the file manager, so nothing opens on the
    // machine running the test.
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{apps[2].id_}});
    EXPECT_TRUE(view->detailPresenter()->isPresenting()) << "Show in Folder leaves the sheet open";
    // The sheet has no default button: the focus starts on Done, which
    // Return presses.
    EXPECT_EQ(focus(), detailSheet()->doneButton());
    holdKey(focus(), Qt::Key_Return, 2);
    EXPECT_FALSE(view->detailPresenter()->isPresenting()) << "Return pressed Done";
    RowListDriver::click(view->list(), view->listModel()->rowOf(apps[2].id_));
    ASSERT_NE(detailSheet(), nullptr);
    click(detailSheet()->openButton());
    EXPECT_EQ(desktop.opened, QList<FilePath>{apps[2].id_});
    EXPECT_FALSE(view->detailPresenter()->isPresenting()) << "Open closes the sheet";

    // Escape presses Done; the facts of an app without a bundle identifier are four.
    RowListDriver::click(view->list(), view->listModel()->rowOf(apps[0].id_));
    ASSERT_NE(detailSheet(), nullptr);
    // Blender has no bundle identifier, and that row is left out instead of being shown as
    // unknown.
    EXPECT_EQ(detailSheet()->factLabels().size(), 4);
    sendKey(focus(), Qt::Key_Escape);
    EXPECT_FALSE(view->detailPresenter()->isPresenting());
    // The flow keeps its own record of the application on show. It has to be cleared along with
    // the sheet.
    EXPECT_FALSE(view->uninstallFlow().detail());
}

TEST_F(AppsViewTest, UninstallFromTheDetailSheetAndItsNotice)
{
    RowListDriver::click(view->list(), view->listModel()->rowOf(apps[3].id_));
    ASSERT_NE(detailSheet(), nullptr);
    click(detailSheet()->uninstallButton());
    EXPECT_FALSE(view->detailPresenter()->isPresenting()) << "the details close";
    ASSERT_NE(confirmSheet(), nullptr);
    // Krita was never measured, so its line carries 0 as the size.
    EXPECT_EQ(confirmSheet()->lines().shown,
              (std::vector<KVTrashConfirmSheet::Line>{{apps[3].id_, "Krita.app", QString("/Applications"), 0}}));

    // The first press confirms and closes the sheet. The repeats that follow while the key is held
    // must not ask for a second move.
    holdKey(focus(), Qt::Key_Return, 3);
    ASSERT_EQ(uninstalls.size(), 1) << "a held Return confirms once";
    EXPECT_EQ(uninstalls[0].id_, apps[3].id_);
    EXPECT_FALSE(view->confirmPresenter()->isPresenting());

    // The root view drops the moved app before completing.
    const InstalledApp moved = apps.takeAt(3);
    push();
    // The callback gets the application from when the move was asked for, so the notice can still
    // name Krita after its row has gone.
    completions.takeFirst()(Outcome{{moved.id_}, {}, {}});
    QList<KVNotice*> notices = view->noticesArea()->findChildren<KVNotice*>();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0]->titleLabel()->text(), "Krita moved to the Trash");
    EXPECT_EQ(notices[0]->lineLabels().at(0)->text(), "0 B will be freed once you empty the Trash.");
    EXPECT_EQ(view->listModel()->rowOf(moved.id_), -1);
}

TEST_F(AppsViewTest, FailedUninstallKeepsTheAppAndReplacesTheSuccessNotice)
{
    // A successful move first, from the row's menu.
    QMenu* menu = RowListDriver::openMenu(view->list(), view->listModel()->rowOf(apps[0].id_));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTitles(menu), (QStringList{"Open", "Show in Folder", "Copy Path", "Get Info", "-",
                                             QString::fromUtf8("Move to Trash\u2026")}));
    menuAction(menu, QString::fromUtf8("Move to Trash\u2026"))->trigger();
    menu->close();
    ASSERT_NE(confirmSheet(), nullptr);
    EXPECT_EQ(confirmSheet()->findChild<QLabel*>()->text(), "Move Blender to the Trash?");
    click(confirmSheet()->confirmButton());
    // Here the move is reported before the list shrinks, the reverse of the test before. The
    // success notice has to come up in this order too.
    completions.takeFirst()(Outcome{{apps[0].id_}, {}, {}});
    // Darktable moves up to index 0, so apps[0] below means another application than above.
    apps.removeFirst();
    push();

    // Then one that fails: the app stays, the failure notice replaces the success one.
    menu = RowListDriver::openMenu(view->list(), view->listModel()->rowOf(apps[0].id_));
    menuAction(menu, QString::fromUtf8("Move to Trash\u2026"))->trigger();
    menu->close();
    click(confirmSheet()->confirmButton());
    // An outcome with no moved path and one failure, whose reason is shown after the file name of
    // the application.
    completions.takeFirst()(Outcome{{}, {}, {{apps[0].id_, "The disk is too full to complete the move."}}});
    const QList<KVNotice*> notices = view->noticesArea()->findChildren<KVNotice*>();
    // One notice and not two: the success from the first move has been replaced.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0]->titleLabel()->text(), "The app couldn't be moved");
    EXPECT_EQ(notices[0]->lineLabels().at(0)->text(), "Darktable.app: The disk is too full to complete the move.");
    EXPECT_NE(view->listModel()->rowOf(apps[0].id_), -1);

    // The notice's button dismisses it, which leaves the area empty.
    click(notices[0]->findChild<QPushButton*>());
    EXPECT_TRUE(view->noticesArea()->findChildren<KVNotice*>().isEmpty());
}

TEST_F(AppsViewTest, CancelAndClickingBesideTheConfirmationMoveNothing)
{
    // Looked up once and used twice, which works because cancelling leaves the list as it was.
    const int row = view->listModel()->rowOf(apps[1].id_);
    QMenu* menu = RowListDriver::openMenu(view->list(), row);
    menuAction(menu, QString::fromUtf8("Move to Trash\u2026"))->trigger();
    menu->close();
    click(confirmSheet()->cancelButton());
    EXPECT_FALSE(view->confirmPresenter()->isPresenting());

    menu = RowListDriver::openMenu(view->list(), row);
    menuAction(menu, QString::fromUtf8("Move to Trash\u2026"))->trigger();
    menu->close();
    ASSERT_TRUE(view->confirmPresenter()->isPresenting());
    // A point near the corner of the overlay, which lies outside the sheet and counts as a click
    // beside it.
    clickAt(view->confirmPresenter()->overlay(), QPointF(5, 5));
    EXPECT_FALSE(view->confirmPresenter()->isPresenting());
    // The flow must also forget the application it was about to move, not just close the sheet.
    EXPECT_FALSE(view->uninstallFlow().pendingUninstall());
    EXPECT_TRUE(uninstalls.isEmpty());
}

TEST_F(AppsViewTest, AssistiveTechnologyReadsRowsAsPressableItems)
{
    QAccessibleInterface* iface = RowListDriver::rowInterface(view->list(), view->listModel()->rowOf(apps[2].id_));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ListItem);
    EXPECT_EQ(iface->text(QAccessible::Name),
              QString::fromUtf8("Inkscape, size not measured yet, Version 1.3.2 \u00B7 ~/Applications"));
    EXPECT_EQ(iface->text(QAccessible::Description), "Shows details");
    ASSERT_NE(iface->actionInterface(), nullptr);
    // Pressing through the accessibility interface has to open the same sheet as a mouse click on
    // the row.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_NE(detailSheet(), nullptr);
    EXPECT_EQ(detailSheet()->app().id_, apps[2].id_);

    QAccessibleInterface* refresh = QAccessible::queryAccessibleInterface(view->refreshButton());
    EXPECT_EQ(refresh->text(QAccessible::Name), "Refresh");
    // The phase is still Measuring from SetUp, so the button reports itself as disabled here too.
    EXPECT_TRUE(refresh->state().disabled);
}

TEST_F(AppsViewTest, TheAccessibleTreeNamesEveryRowAndControl)
{
    measure(0, 1'000'000'000);
    // Still measuring: Refresh is disabled, so it offers no Press action yet.
    phase = InstalledAppsStore::Ready{};
    // Ready is pushed although three sizes are missing. The names below still say "size not
    // measured yet", since they follow each application's own size and not the phase.
    push();
    // Taken after the push, because the nodes describe the window as it is at this moment.
    const std::vector<AccessibleNode> tree = accessibleTree(window.get());
    EXPECT_TRUE(everyControlIsNamedAndPressable(tree));
    EXPECT_EQ(accessibleNames(tree, QAccessible::ListItem),
              (QStringList{"Blender, 1 GB, /Applications", "Darktable, size not measured yet, /Applications",
                           QString::fromUtf8("Inkscape, size not measured yet, Version 1.3.2 \u00B7 ~/Applications"),
                           "Krita, size not measured yet, /Applications"}));
    // Each row also has to say what pressing it does, as its name gives just the facts.
    for (const AccessibleNode& node : tree) {
        if (node.role == QAccessible::ListItem) {
            EXPECT_EQ(node.description, "Shows details") << node.name.toStdString();
        }
    }
    const QStringList buttons = accessibleNames(tree, QAccessible::Button);
    EXPECT_TRUE(buttons.contains("Refresh"));
    // The sort chips are a named group of radio buttons.
    EXPECT_TRUE(accessibleNames(tree, QAccessible::Grouping).contains("Sort by"));
    const QStringList chips = accessibleNames(tree, QAccessible::RadioButton);
    for (const char* name : {"All", "Largest"})
        EXPECT_TRUE(chips.contains(QString::fromUtf8(name))) << name;
    // No application has a date, so this chip must be missing. It is looked for among the radio
    // buttons and among the plain buttons, in case it turned up in another role.
    EXPECT_FALSE(chips.contains("Recently used"));
    EXPECT_FALSE(buttons.contains("Recently used"));
}
