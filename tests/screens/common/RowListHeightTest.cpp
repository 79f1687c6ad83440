// The four long lists in their screens, in a window: whatever changes their
// rows (new rows, a filter, a search, a removal, a collapse or an expansion),
// each list is as tall as the rows its model holds, with every row inside it.
#include "screens/apps/AppsView.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFilesView.h"

#include "../cleanup/CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "ListRowValues.h"
#include "EventLoop.h"
#include "RowListDriver.h"

#include "design/KVMotion.h"
#include "platform/ManualClock.h"

#include <QMainWindow>
#include <QPushButton>

using namespace DesignTestSupport;
using RowListDriver::showsEveryRow;

namespace {

// The home folder handed to each view; the large files in these tests lie below it.
const FilePath home("/home/ann");

// Each item starts out selected, and its name, category and size are the only values a test
// chooses.
CleanItem cleanItem(const char* name, CleanCategory category, qint64 size)
{
    return CleanupTestItem{
        .name = QString::fromUtf8(name), .category = category, .logicalSize = size, .isSelected = true}
        .make();
}

class RowListHeightTest : public DesignTest {
protected:
    // One test switches animations on. Doing this here rather than at its end also covers a run
    // that a failed assertion cuts short.
    void TearDown() override { KVMotion::setAnimationsEnabled(false); }

    // Shows `view` in a window of the main window's size.
    void showInWindow(QWidget* view)
    {
        window = std::make_unique<QMainWindow>();
        // The window takes ownership of the view, which is why the tests create views with new and
        // do not delete them.
        window->setCentralWidget(view);
        render(window.get(), QSize(1000, 760));
    }

    // A fixed time keeps what the views derive from the date the same on every run.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    // Declared last so that it is destroyed first: the view inside it was given the clock and the
    // desktop actions and must not outlive them.
    std::unique_ptr<QMainWindow> window;
};

} // namespace

// A rescan that finds more files, the kind chips, and a move to the Trash.
TEST_F(RowListHeightTest, LargeFilesFollowsARescanTheChipsAndAMove)
{
    auto* view = new LargeFilesView(desktop.actions(), clock, home);
    showInWindow(view);
    const LargeFilesStore::Ready ready{clock.now()};
    QList<LargeFile> files{largeFile("/home/ann/Videos/a.mkv", 9'000'000'000, LargeFileKind::video),
                           largeFile("/home/ann/Videos/b.mkv", 8'000'000'000, LargeFileKind::video)};
    view->setInputs(ready, files, 0, {});
    RowListDriver::settle();
    EXPECT_TRUE(showsEveryRow(view->list()));

    // Passes through the scanning state with the old files still listed, so the new rows arrive in
    // a list that is already showing some.
    view->setInputs(LargeFilesStore::Scanning{}, files, 0, {});
    files.append({largeFile("/home/ann/Videos/c.mkv", 7'000'000'000, LargeFileKind::video),
                  largeFile("/home/ann/Videos/d.mkv", 6'000'000'000, LargeFileKind::video),
                  largeFile("/home/ann/Downloads/e.zip", 5'000'000'000, LargeFileKind::archive),
                  largeFile("/home/ann/Videos/f.mkv", 4'000'000'000, LargeFileKind::video)});
    view->setInputs(ready, files, 0, {});
    RowListDriver::settle();
    // The row count is checked first here and in the later steps. A list that had missed the
    // change could still show all its old rows and pass the height check.
    ASSERT_EQ(view->list()->model()->rowCount(), 6);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after the rescan";

    struct Chip {
        std::optional<LargeFileKind> kind;
        int rows;
    };
    // Of the six files five are videos and one is an archive. The last chip clears the filter, so
    // the step after it counts all files again.
    for (const Chip& chip : {Chip{LargeFileKind::video, 5}, Chip{LargeFileKind::archive, 1}, Chip{std::nullopt, 6}}) {
        view->setKindFilter(chip.kind);
        RowListDriver::settle();
        ASSERT_EQ(view->list()->model()->rowCount(), chip.rows);
        EXPECT_TRUE(showsEveryRow(view->list())) << chip.rows << " rows";
    }

    // Two of the six moved to the Trash: the store lists four.
    files.remove(1, 2);
    view->setInputs(ready, files, 0, {});
    RowListDriver::settle();
    ASSERT_EQ(view->list()->model()->rowCount(), 4);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after a move";
}

// Applications listed, a search down to one, an uninstall, a new order.
TEST_F(RowListHeightTest, AppsFollowsTheListingASearchAnUninstallAndASort)
{
    auto* view = new AppsView(desktop.actions(), clock, home);
    showInWindow(view);
    QList<InstalledApp> apps{installedApp("Blender", 900), installedApp("Darktable", 300)};
    view->setInputs(InstalledAppsStore::Ready{}, apps);
    RowListDriver::settle();
    EXPECT_TRUE(showsEveryRow(view->list()));

    apps.append({installedApp("Gimp", 500), installedApp("Inkscape", 400), installedApp("Krita", 700),
                 installedApp("Scribus", 200)});
    view->setInputs(InstalledAppsStore::Ready{}, apps);
    RowListDriver::settle();
    ASSERT_EQ(view->list()->model()->rowCount(), 6);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after a reload";

    // The search ignores case: the lower-case query has to find Krita and nothing else.
    view->setQuery(QStringLiteral("krita"));
    RowListDriver::settle();
    ASSERT_EQ(view->list()->model()->rowCount(), 1);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after a search";

    // The search is cleared before the removal; otherwise the model would still hold only the
    // matches and not the five applications left.
    view->setQuery(QString());
    // Index 2 is Gimp, the first of the applications added by the reload.
    apps.removeAt(2);
    view->setInputs(InstalledAppsStore::Ready{}, apps);
    RowListDriver::settle();
    ASSERT_EQ(view->list()->model()->rowCount(), 5);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after an uninstall";

    // A new order leaves the number of rows as it was, so only the heights need checking.
    view->setSort(AppsSort::largest);
    RowListDriver::settle();
    EXPECT_TRUE(showsEveryRow(view->list())) << "after a sort";
}

// New items, an exclusion, and a category collapsed and expanded again, at
// once and moving.
TEST_F(RowListHeightTest, CleanupResultsFollowItemsExclusionsAndExpansion)
{
    ScanResult result;
    // Starts with a single category, so the next scan brings both new items for a known category
    // and whole new categories.
    result.items = {cleanItem("a.zip", CleanCategory::oldDownloads, 3000),
                    cleanItem("b.zip", CleanCategory::oldDownloads, 2000)};
    auto* view = new CleanupResultsView(result, false, desktop.actions(), home);
    showInWindow(view);
    EXPECT_TRUE(showsEveryRow(view->list()));

    result.items.append({cleanItem("c.dmg", CleanCategory::oldInstallers, 9000),
                         cleanItem("d.dmg", CleanCategory::oldInstallers, 8000),
                         cleanItem("e.zip", CleanCategory::oldDownloads, 1000),
                         cleanItem("thumbnails", CleanCategory::safeCache, 500)});
    view->setInputs(result, false);
    // The count that follows is three headers plus the three old downloads, which stay expanded.
    // The two installers and the cache item are hidden in their collapsed categories.
    RowListDriver::settle();
    // Three headers; the categories that came with the new scan start collapsed.
    ASSERT_EQ(view->list()->model()->rowCount(), 6);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after new items";

    // Takes out b.zip, which leaves three headers and two downloads, five rows.
    result.items.removeAt(1);
    view->setInputs(result, false);
    RowListDriver::settle();
    ASSERT_EQ(view->list()->model()->rowCount(), 5);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after an exclusion";

    // Hides the last two item rows, so only the three headers remain.
    view->setCategoryExpanded(CleanCategory::oldDownloads, false);
    RowListDriver::settle();
    ASSERT_EQ(view->list()->model()->rowCount(), 3);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after a collapse";

    // Switched on only now, so the steps before change their rows at once and this one expansion
    // is animated.
    KVMotion::setAnimationsEnabled(true);
    view->setCategoryExpanded(CleanCategory::oldInstallers, true);
    // While the rows grow in, the list is shorter than its rows, so the height means something
    // only once the motion has ended.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !view->list()->isMoving(); }));
    RowListDriver::settle();
    // Three headers and the two installers; the downloads are still collapsed from the step
    // before.
    ASSERT_EQ(view->list()->model()->rowCount(), 5);
    EXPECT_TRUE(showsEveryRow(view->list())) << "after an expansion that moved";
}

// The completed view's two lists, as they are shown.
TEST_F(RowListHeightTest, CompletedListsShowEveryResult)
{
    QList<ItemCleanupResult> results;
    // Five successes and two failures, so that each of the two lists has more than one row.
    for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip"})
        results << succeeded(cleanItem(name, CleanCategory::oldDownloads, 1000));
    results << failed(cleanItem("f.zip", CleanCategory::oldDownloads, 1000))
            << failed(cleanItem("g.zip", CleanCategory::oldDownloads, 1000));
    auto* view = new CleanupCompletedView(CleanupSummary{results, 1000, 6000}, 100'000, home);
    showInWindow(view);
    // Opens the list of removed items, so that its rows are on show when both lists are measured.
    click(view->removedToggle());
    RowListDriver::settle();
    const QList<RowListView*> lists = view->findChildren<RowListView*>();
    // Without this check the loop below would pass without testing anything if no list were found.
    ASSERT_EQ(lists.size(), 2);
    for (const RowListView* list : lists)
        EXPECT_TRUE(showsEveryRow(list)) << list->accessibleName().toStdString();
}
