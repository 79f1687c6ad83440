// Gallery pages of the Cleanup screen's views, one per state, for people to
// look at (written next to the test program, in gallery/).

#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "Gallery.h"

#include "screens/cleanup/CleanupResultRowDelegate.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupConfirmSheet.h"
#include "screens/common/RowListView.h"
#include "screens/cleanup/CleanupProgressView.h"
#include "screens/cleanup/CleanupResultsView.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A fixed moment in UTC, so pages that show it do not change with the day or the time zone of the
// machine.
const QDateTime modified(QDate(2025, 3, 4), QTime(9, 30), QTimeZone::utc());

// The tests pick items by index, so the order matters: 0 and 1 share the installer category with
// only the first selected, 2 has the overlong name, and 3 is the cache item in a folder of its
// own. Item 1 is the one left unselected. Append new samples at the end.
QList<CleanItem> sampleItems()
{
    return {
        CleanupTestItem{.name = "Xcode_15.2.xip",
                        .category = CleanCategory::oldInstallers,
                        .logicalSize = 3'400'000'000,
                        .isSelected = true,
                        .modifiedAt = modified,
                        .reason = "Installer, 120 days old"}
            .make(),
        CleanupTestItem{.name = "GoogleChrome.dmg",
                        .category = CleanCategory::oldInstallers,
                        .logicalSize = 220'000'000,
                        .modifiedAt = modified,
                        .reason = "Installer, 45 days old"}
            .make(),
        CleanupTestItem{.name = "holiday photos (final) very long name that keeps going and going.zip",
                        .category = CleanCategory::oldDownloads,
                        .logicalSize = 880'000'000,
                        .isSelected = true,
                        .reason = "Not opened in 62 days"}
            .make(),
        CleanupTestItem{.name = "com.example.cache",
                        .category = CleanCategory::safeCache,
                        .logicalSize = 41'000'000,
                        .isSelected = true,
                        .reason = "Cache folder",
                        .folder = "/home/ann/.cache"}
            .make(),
    };
}

// The items are the same either way. Only the list of skipped folders differs, and it holds two
// different reasons so that both wordings appear on the page.
ScanResult sampleResult(bool withSkipped)
{
    ScanResult result{sampleItems(), 12.4, {}};
    if (withSkipped)
        result.skippedFolders = {{FilePath("/home/ann/Private"), "no permission"},
                                 {FilePath("/home/ann/.local/share/keyrings"), "couldn't read"}};
    return result;
}

// The results list of `items` alone, with `expanded` categories open.
QWidget* resultsList(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded)
{
    // Qt's item views do not take ownership of a model or delegate set on them, so both are given
    // the list when they are made. The list itself has no parent here and is handed to the caller.
    auto* list = new RowListView;
    auto* model = new CleanupResultsListModel(FilePath("/home/ann"), list);
    // Filled before it is attached, so the list meets a complete model and has no reset to follow.
    model->setInputs(items, expanded);
    list->setItemDelegate(new CleanupResultRowDelegate(list));
    list->setModel(model);
    return list;
}

class CleanupGalleryTest : public DesignTest {
protected:
    DesktopActionsRecorder desktop;
    // Initialised from the recorder above, so it must stay declared after it: members are built in
    // the order they are declared.
    DesktopActions actions = desktop.actions();

    // The check on the rendering does not stop the test, so a page that fails it is still written
    // and can be looked at.
    void save(Gallery& gallery, const QString& name)
    {
        const QImage page = gallery.render();
        EXPECT_TRUE(isSaneRendering(page));
        Gallery::save(page, name);
    }
};

} // namespace

TEST_F(CleanupGalleryTest, Rows)
{
    Gallery gallery;
    // The first two samples are one selected and one unselected installer, so this list is already
    // the "some" state. The two copies below are changed on their own; the original keeps its mix.
    QList<CleanItem> items = sampleItems().mid(0, 2);
    QList<CleanItem> none = items;
    for (CleanItem& item : none)
        item.setSelected(false);
    QList<CleanItem> all = items;
    for (CleanItem& item : all)
        item.setSelected(true);
    // The last entry passes no expanded category, so the fully selected state is shown on a closed
    // category, the other two on open ones.
    gallery.row("Category row: none, some, all selected",
                {{"none", resultsList(none, {CleanCategory::oldInstallers}), QSize(712, 0)},
                 {"some", resultsList(items, {CleanCategory::oldInstallers}), QSize(712, 0)},
                 {"all, collapsed", resultsList(all, {}), QSize(712, 0)}});
    // The first list holds just the item with the overlong name, which shows how a row copes with
    // text wider than itself. The second takes all four samples but opens only the downloads
    // category, so open and closed categories stand together.
    gallery.row("Item rows",
                {{"selected", resultsList({sampleItems().at(2)}, {CleanCategory::oldDownloads}), QSize(712, 0)},
                 {"two categories", resultsList(sampleItems(), {CleanCategory::oldDownloads}), QSize(712, 0)}});
    save(gallery, "cleanup-rows");
}

TEST_F(CleanupGalleryTest, Results)
{
    Gallery gallery;
    // Starts from the result without skipped folders and clears each selection, so the page has
    // items to list but nothing to clean.
    ScanResult nothingSelected = sampleResult(false);
    for (CleanItem& item : nothingSelected.items)
        item.setSelected(false);
    // Without a home folder the skipped folders show in full.
    const auto results = [this](const ScanResult& result, bool confirming) {
        // The empty optional is the home folder. The lambda captures the fixture for its desktop
        // actions, which the view is built with.
        return new CleanupResultsView(result, confirming, actions, std::nullopt);
    };
    gallery.row("Results", {{"with skipped folders", results(sampleResult(true), false), QSize(760, 0)},
                            {"nothing selected", results(nothingSelected, false), QSize(760, 0)}});
    // Needs a variable of its own because the skipped list is opened by a call after construction,
    // not by a constructor argument.
    auto* open = results(sampleResult(true), true);
    open->setShowsSkipped(true);
    // "Nothing to clean" still carries the two skipped folders: a scan can find no items and yet
    // have places it could not read.
    gallery.row("Results", {{"confirming, skipped listed", open, QSize(760, 0)},
                            {"nothing to clean", results(ScanResult{{}, 3.0, sampleResult(true).skippedFolders}, false),
                             QSize(760, 0)}});
    save(gallery, "cleanup-results");
}

TEST_F(CleanupGalleryTest, ConfirmationSheet)
{
    Gallery gallery;
    // Adds a fifth item that is deleted outright to four that leave their strategy at the default,
    // so the sheet has to describe a mixed run. The third sheet gets only sample 1, which is
    // unselected.
    QList<CleanItem> deleting = sampleItems();
    deleting.append(CleanupTestItem{.name = "old.cache",
                                    .category = CleanCategory::safeCache,
                                    .logicalSize = 10'000,
                                    .isSelected = true,
                                    .strategy = CleanupStrategy::safeDelete}
                        .make());
    gallery.row("Confirmation", {{"to the Trash", new CleanupConfirmSheet(sampleItems())},
                                 {"some deleted", new CleanupConfirmSheet(deleting)},
                                 {"nothing selected", new CleanupConfirmSheet({sampleItems().at(1)})}});
    save(gallery, "cleanup-confirmation");
}

TEST_F(CleanupGalleryTest, Progress)
{
    Gallery gallery;
    CleaningProgress progress;
    progress.plan = sampleItems();
    // Built while the results are still empty. The same progress value is filled in afterwards for
    // the second view, so these steps cannot be swapped.
    auto* starting = new CleanupProgressView(progress);
    // Two results for a plan of four, the failure last: the view names the outcome of the last
    // result, so the order decides that the failed line shows. Sample 1 is passed over because it
    // is not selected.
    progress.results = {succeeded(progress.plan.at(0)), failed(progress.plan.at(2))};
    auto* failedLast = new CleanupProgressView(progress);
    gallery.row("Progress", {{"starting", starting, QSize(712, 0)}, {"last item failed", failedLast, QSize(712, 0)}});
    save(gallery, "cleanup-progress");
}

TEST_F(CleanupGalleryTest, Completed)
{
    Gallery gallery;
    const QList<CleanItem> items = sampleItems();
    // Covers each outcome in one summary: two successes, one skip and one failure. The two large
    // figures after the results differ here, while the summary below, where nothing was moved,
    // repeats the same figure twice.
    auto* mixed = new CleanupCompletedView(
        CleanupSummary{{succeeded(items.at(0)), succeeded(items.at(3)), skipped(items.at(1)), failed(items.at(2))},
                       38'000'000'000,
                       41'700'000'000},
        500'000'000'000, std::nullopt);
    // Opens the list of removed items, so the page shows its rows too.
    mixed->setShowsRemoved(true);
    auto* allFailed = new CleanupCompletedView(
        CleanupSummary{{failed(items.at(0)), failed(items.at(2), "The disk is too full to complete the move.")},
                       38'000'000'000,
                       38'000'000'000},
        0, std::nullopt);
    gallery.row("Completed", {{"removed list shown", mixed, QSize(760, 0)}, {"all failed", allFailed, QSize(760, 0)}});
    save(gallery, "cleanup-completed");
}
