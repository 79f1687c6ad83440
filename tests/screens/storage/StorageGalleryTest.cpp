// The Storage screen and its detail sheet in the gallery, in their states,
// written to the gallery folder for people to look at. The tests check only
// that each rendering succeeded.
#include "screens/storage/StorageView.h"

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "Gallery.h"
#include "StorageFixtures.h"

#include "screens/storage/StorageCategoryDetailSheet.h"

using namespace StorageFixtures;

namespace {

// Names repeat after ten items. Sizes drop by 0.7 GB each, from 8.4 GB for the first to 2.1 GB for
// the tenth; a count above 12 would reach zero and then negative sizes.
QList<MeasuredItem> items(const char* folder, int count, bool directories)
{
    QList<MeasuredItem> list;
    // The first name is very long on purpose of layout: it shows how a row copes with text wider
    // than its space.
    const char* names[] = {"Family trip to the coast, summer of the long drive (final cut).mkv",
                           "archive.zip",
                           "Photos Library",
                           "render-output.mov",
                           "backup.dmg",
                           "notes",
                           "music.flac",
                           "project.tar.gz",
                           "ninth.iso",
                           "tenth.bin"};
    for (int i = 0; i < count; ++i)
        list << MeasuredItem{FilePath(QByteArray(folder) + "/" + names[i % 10]), (12 - i) * 700'000'000LL, directories};
    return list;
}

class StorageGalleryTest : public DesignTest {
protected:
    // Makes one labelled sample at a fixed height of 1180. With a focus category the view is
    // rendered with that category's details; without one it is the plain screen.
    Gallery::Sample screen(const QString& label, const StorageData& data, int width,
                           std::optional<StorageCategory> focus = {})
    {
        auto* view = new StorageView(desktop.actions(), Clock::system(), FilePath("/home/ann"));
        view->setData(data);
        view->setFocusedCategory(focus);
        return {label, view, QSize(width, 1180)};
    }

    DesktopActionsRecorder desktop;
};

} // namespace

TEST_F(StorageGalleryTest, Screen)
{
    StorageData idle;
    // No sizes and no finished categories, but the disk itself is known: 180 GB free of 500 GB.
    idle.composition = StorageComposition(disk(), {}, {}, std::nullopt);

    // Naming downloads as the category being measured keeps it out of the finished set, so its 9
    // GB is a running figure while applications is done.
    StorageData measuring = data({{StorageCategory::applications, 42 * GB}, {StorageCategory::downloads, 9 * GB}},
                                 StorageCategory::downloads);

    StorageData ready = data(allSizes());
    // Taken relative to the current time because the view runs on the system clock; a fixed date
    // would give a different text as time passes.
    ready.measuredAt = QDateTime::currentDateTimeUtc().addDays(-2);
    ready.unreadableFolders = 3;
    ready.protectedFolders = 1;
    // The last reading equals the 180 GB free in disk(), so the history and the summary agree.
    ready.freeSpaceHistory = {190e9, 186e9, 187e9, 181e9, 180e9};

    // A nearly full disk without a name, which exercises the fallback caption. The history again
    // ends at the free space given, 20 GB.
    StorageData full = data(allSizes(), std::nullopt, disk(20 * GB, 500 * GB, std::nullopt));
    full.freeSpaceHistory = {10e9, 20e9};

    Gallery gallery;
    gallery.row("Storage",
                {screen("idle, nothing measured", idle, 1100), screen("measuring downloads", measuring, 1100)});
    gallery.row("Storage, measured", {screen("ready: notice, protected count, history", ready, 1100),
                                      screen("narrow: one column", full, 640)});
    const QImage page = gallery.render();
    // EXPECT rather than ASSERT lets the page be saved even when this check fails, so the bad
    // rendering can be looked at.
    EXPECT_TRUE(isSaneRendering(page));
    Gallery::save(page, "storage-screen");
}

TEST_F(StorageGalleryTest, DetailSheet)
{
    StorageData ready = data(allSizes());
    // Files come first and folders second. Only media and documents get details here, which leaves
    // caches with a size but no details for the placeholder sample below.
    ready.details[StorageCategory::media] =
        StorageCategoryDetail{items("/home/ann/Videos", 10, false), items("/home/ann/Pictures", 3, true)};
    ready.details[StorageCategory::documents] = StorageCategoryDetail{items("/home/ann/Documents", 2, false), {}};
    StorageData measuring = data({{StorageCategory::applications, 42 * GB}}, StorageCategory::applications);

    Gallery gallery;
    gallery.row("Storage category detail sheet",
                {screen("media: both lists", ready, 900, StorageCategory::media),
                 screen("documents: no folders", ready, 900, StorageCategory::documents)});
    gallery.row("Storage category detail sheet, placeholders",
                {screen("applications while measuring", measuring, 900, StorageCategory::applications),
                 screen("caches: no details yet", ready, 900, StorageCategory::caches)});
    const QImage page = gallery.render();
    EXPECT_TRUE(isSaneRendering(page));
    Gallery::save(page, "storage-detail-sheet");
}
