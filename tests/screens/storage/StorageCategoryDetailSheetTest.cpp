/*
 * Drives the category detail sheet through its inputs and buttons and checks what it shows and
 * what it asks for. Each test gets a rendered sheet from the fixture, which counts the close and
 * open-apps signals and hands the sheet a recorder in place of real desktop actions. Tests then
 * look at rows, placeholder texts and accessible names, or click and compare the counters and the
 * recorded paths. Later inputs go through setInputs on the same sheet.
 */
#include "screens/storage/StorageCategoryDetailSheet.h"

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "StorageFixtures.h"

#include "design/KVEmptyState.h"
#include "design/KVRowDivider.h"
#include "design/KVSheetActions.h"
#include "screens/common/ClickableRow.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace DesignTestSupport;
using namespace StorageFixtures;

namespace {

// Sizes fall by 1 GB per file from 20 GB, so the list is already largest first; ten files run from
// 20 GB down to 11 GB. Keep count at 20 or less, as the next size would be 0.
QList<MeasuredItem> files(int count)
{
    QList<MeasuredItem> items;
    for (int i = 0; i < count; ++i)
        items << MeasuredItem{FilePath(QByteArray("/home/ann/Videos/clip-") + QByteArray::number(i) + ".mkv"),
                              (20 - i) * GB, false};
    return items;
}

} // namespace

class StorageCategoryDetailSheetTest : public DesignTest {
protected:
    // Builds, connects and renders a sheet that the fixture owns. A second call deletes the
    // previous sheet, so pointers from an earlier call must not be used after it. The counters are
    // not reset and add up over all sheets of a test.
    StorageCategoryDetailSheet* sheet(StorageCategory category, qint64 bytes,
                                      const std::optional<StorageCategoryDetail>& detail, bool measuring)
    {
        made.reset(new StorageCategoryDetailSheet(category, bytes, detail, measuring, desktop.actions(), home));
        QObject::connect(made.get(), &StorageCategoryDetailSheet::closeRequested, [this] { ++closes; });
        QObject::connect(made.get(), &StorageCategoryDetailSheet::openAppsRequested, [this] { ++appsOpened; });
        render(made.get());
        return made.get();
    }

    const std::optional<FilePath> home = FilePath("/home/ann");
    DesktopActionsRecorder desktop;
    // Declared after the recorder so that it is destroyed first: the sheet holds actions obtained
    // from the recorder.
    std::unique_ptr<StorageCategoryDetailSheet> made;
    int closes = 0;
    int appsOpened = 0;
};

TEST_F(StorageCategoryDetailSheetTest, TenFilesAndNoFoldersShowEightRows)
{
    // The ten files add up to 155 GB, yet the size label must read 95 GB: it shows the bytes
    // passed in, not a sum of the items.
    StorageCategoryDetailSheet* s = sheet(StorageCategory::media, 95 * GB, StorageCategoryDetail{files(10), {}}, false);
    EXPECT_TRUE(s->listsView()->isVisible());
    EXPECT_FALSE(s->placeholderView()->isVisible());
    EXPECT_TRUE(s->emptyFoldersText()->isVisible());
    EXPECT_EQ(s->emptyFoldersText()->text(), QStringLiteral("Nothing measured here."));
    EXPECT_FALSE(s->emptyFilesText()->isVisible());
    ASSERT_EQ(s->fileRows().size(), 8);
    EXPECT_EQ(s->folderRows().size(), 0);
    // Dividers stand between rows, so 8 rows have 7. The empty folder list adds none.
    EXPECT_EQ(s->listsView()->findChildren<KVRowDivider*>().size(), 7);
    EXPECT_EQ(s->sizeLabel()->text(), QStringLiteral("95 GB"));
    EXPECT_EQ(s->width(), 556);
}

TEST_F(StorageCategoryDetailSheetTest, ThePlaceholderFollowsTheMeasurement)
{
    // A detail that is present but has no files and no folders still gives the placeholder, just
    // as a missing one does.
    StorageCategoryDetailSheet* s = sheet(StorageCategory::documents, 0, StorageCategoryDetail{}, false);
    EXPECT_FALSE(s->listsView()->isVisible());
    EXPECT_EQ(s->placeholder()->titleLabel()->text(), QStringLiteral("No details yet"));
    EXPECT_EQ(s->placeholder()->messageLabel()->text(),
              QStringLiteral("Refresh the Storage tab to collect the largest folders and files."));
    EXPECT_EQ(s->sizeLabel()->text(), QStringLiteral("0 B"));
    s->setInputs(0, std::nullopt, true);
    EXPECT_EQ(s->placeholder()->titleLabel()->text(), QStringLiteral("Still measuring"));
    // Measuring is still true here, but a single folder is enough for the lists to replace the
    // placeholder.
    s->setInputs(5 * GB, StorageCategoryDetail{{}, {item("/home/ann/Documents/Taxes", 5 * GB, true)}}, true);
    QApplication::processEvents();
    EXPECT_TRUE(s->listsView()->isVisible());
    ASSERT_EQ(s->folderRows().size(), 1);
    EXPECT_TRUE(s->listsView()->findChildren<KVRowDivider*>().isEmpty()) << "one row, no divider";
}

TEST_F(StorageCategoryDetailSheetTest, OpenAppsTabOnlyForApplications)
{
    StorageCategoryDetailSheet* apps = sheet(StorageCategory::applications, 1, std::nullopt, false);
    ASSERT_NE(apps->openAppsButton(), nullptr);
    click(apps->openAppsButton());
    EXPECT_EQ(appsOpened, 1);
    // Asking for the apps tab does not also ask to close; the sheet leaves that to whoever handles
    // the signal.
    EXPECT_EQ(closes, 0);
    // This call replaces the sheet behind apps, so that pointer is dangling from here on.
    EXPECT_EQ(sheet(StorageCategory::caches, 1, std::nullopt, false)->openAppsButton(), nullptr);
}

TEST_F(StorageCategoryDetailSheetTest, DoneIsTheCancelButton)
{
    StorageCategoryDetailSheet* s = sheet(StorageCategory::caches, 1, std::nullopt, false);
    EXPECT_EQ(KVSheetActions::cancelButton(s), s->doneButton());
    click(s->doneButton());
    EXPECT_EQ(closes, 1);
}

TEST_F(StorageCategoryDetailSheetTest, ItemsRevealOnDoubleClickAndCopyTheirFullPath)
{
    const MeasuredItem folder = item("/home/ann/Downloads/Old projects", 3 * GB, true);
    StorageCategoryDetailSheet* s =
        sheet(StorageCategory::downloads, 4 * GB, StorageCategoryDetail{{}, {folder}}, false);
    ASSERT_EQ(s->folderRows().size(), 1);
    ClickableRow* row = s->folderRows()[0];
    doubleClick(row);
    // The outer list holds one entry per reveal request and the inner one its paths: one double
    // click, one request, one path.
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{folder.id_}});

    QMenu* menu = row->popUpContextMenu(row->mapToGlobal(QPoint(4, 4)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTitles(menu), (QStringList{"Show in Folder", "Copy Path"}));
    // Index 1 is Copy Path, as the titles checked just above confirm; a new entry placed before it
    // would shift this index.
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(desktop.copied, QList<FilePath>{FilePath("/home/ann/Downloads/Old projects")}) << "no trailing /";
}

TEST_F(StorageCategoryDetailSheetTest, EveryLocationIsListedWithReveal)
{
    StorageCategoryDetailSheet* s = sheet(StorageCategory::documents, 1, std::nullopt, false);
    const QList<FilePath> locations = StorageCategory(StorageCategory::documents).locations(home);
    // Index 1 is read below, so the test stops here if there are fewer than two locations.
    ASSERT_GE(locations.size(), 2);
    EXPECT_TRUE(locations[1].isInside(*home)) << "the folders of the home folder the sheet was given";
    ASSERT_EQ(s->revealButtons().size(), locations.size());
    // Buttons and locations share their order, so the second button must reveal the second
    // location.
    click(s->revealButtons()[1]);
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{locations[1]}});
}

TEST_F(StorageCategoryDetailSheetTest, AccessibleItemRows)
{
    const MeasuredItem file = item("/home/ann/Videos/holiday.mkv", 2 * GB);
    StorageCategoryDetailSheet* s = sheet(StorageCategory::media, 2 * GB, StorageCategoryDetail{{file}, {}}, false);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(s->fileRows()[0]);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("holiday.mkv, 2 GB"));
    QAccessibleInterface* done = QAccessible::queryAccessibleInterface(s->doneButton());
    EXPECT_EQ(done->text(QAccessible::Name), QStringLiteral("Done"));
    EXPECT_TRUE(done->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}
