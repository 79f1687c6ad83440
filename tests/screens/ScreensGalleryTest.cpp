// Gallery pages of the Large Files and Apps screens, one per state, written
// into the gallery folder next to this test program for people to look at.
// The tests check only that each rendering succeeded at a sane size.
#include "screens/AppsView.h"
#include "screens/InstalledAppRow.h"
#include "screens/LargeFileRow.h"
#include "screens/LargeFilesView.h"

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "Gallery.h"

#include "design/KVSheetPresenter.h"
#include "design/KVTrashConfirmSheet.h"
#include "platform/ManualClock.h"

#include <QMainWindow>
#include <QPushButton>

using namespace DesignTestSupport;

namespace {

const FilePath home("/home/ann");
const QSize windowSize(1100, 980);

// Builds each screen with fixed sample data, puts it into a passing state by hand and renders it.
// The clock and the recorder for desktop actions are members, so they outlive the calls that build
// views around them.
class ScreensGalleryTest : public DesignTest {
protected:
    QImage shoot(QWidget* view, const QString& name)
    {
        // The window lives only for this one rendering. While it holds the view it is the view's
        // parent and would delete it on destruction.
        QMainWindow window;
        window.setCentralWidget(view);
        const QImage image = render(&window, windowSize);
        Gallery::save(image, name);
        // Takes the view back out before the window goes, so a test can shoot a view, press
        // something in it and shoot the same view again.
        window.takeCentralWidget();
        return image;
    }

    // Six files in falling order of size, from 14.8 GB to 140 MB. The tests pick them by index: 0
    // is a video, 1 a disk image and 2 an archive. The first has a very long name, and the fifth
    // has no date, so that both cases show up in the pictures.
    QList<LargeFile> largeFiles() const
    {
        const QDateTime now = clock.now();
        return {
            LargeFile(FilePath("/home/ann/Videos/Trips/Lofoten 2025 - full cut (4K master, do not delete).mov"),
                      std::nullopt, 14'800'000'000, now.addDays(-40), LargeFileKind::video),
            LargeFile(FilePath("/home/ann/Downloads/debian-12.5.0-amd64-DVD-1.iso"), std::nullopt, 3'900'000'000,
                      now.addDays(-3), LargeFileKind::diskImage),
            LargeFile(FilePath("/home/ann/Documents/Backups/photos-2024.tar.zst"), std::nullopt, 2'400'000'000,
                      now.addDays(-200), LargeFileKind::archive),
            LargeFile(FilePath("/home/ann/Videos/screen-recording.webm"), std::nullopt, 812'000'000, now,
                      LargeFileKind::video),
            LargeFile(FilePath("/home/ann/Music/session.wav"), std::nullopt, 512'000'000, std::nullopt,
                      LargeFileKind::other),
            LargeFile(FilePath("/home/ann/core.dump"), std::nullopt, 140'000'000, now.addDays(-1),
                      LargeFileKind::other),
        };
    }

    // Returns a view that has its inputs already. It has no parent until shoot puts it into a
    // window, and none again afterwards. The count of unreadable items is 0 unless a page is meant
    // to show some.
    LargeFilesView* largeFilesView(LargeFilesStore::Phase phase, QList<LargeFile> files, QSet<FilePath> selection,
                                   qsizetype unreadable = 0)
    {
        auto* view = new LargeFilesView(desktop.actions(), clock, home);
        view->setInputs(std::move(phase), std::move(files), unreadable, std::move(selection));
        return view;
    }

    // Gives five applications in name order. With measured set to false the sizes are withheld
    // except the first one, which matches the phase Measuring{1, 5} that the measuring page passes
    // along with this list.
    QList<InstalledApp> apps(bool measured) const
    {
        auto make = [&](const char* name, const char* folder, std::optional<QString> version,
                        std::optional<qint64> size, std::optional<QString> bundle) {
            InstalledApp app;
            // The tests find a row by this path, so "Inkscape" in "/home/ann/Applications" has to
            // be looked up as "/home/ann/Applications/Inkscape.app".
            app.url = FilePath(QByteArray(folder) + "/" + name + ".app");
            app.name = QString::fromUtf8(name);
            app.version = std::move(version);
            app.sizeBytes = measured ? size : std::nullopt;
            app.bundleIdentifier = std::move(bundle);
            return app;
        };
        QList<InstalledApp> list = {
            make("Blender", "/Applications", QString("4.1.1"), 1'210'000'000, QString("org.blender.blender")),
            make("Darktable", "/Applications", QString("4.6"), 402'000'000, std::nullopt),
            make("Inkscape", "/home/ann/Applications", QString("1.3.2"), 233'000'000, QString("org.inkscape.Inkscape")),
            make("Krita", "/Applications", std::nullopt, 780'000'000, std::nullopt),
            make("Terminal Helper", "/Applications/Utilities", QString("0.9"), 12'000'000, std::nullopt),
        };
        if (!measured)
            list[0].sizeBytes = 1'210'000'000; // the first size has come in
        return list;
    }

    // Time stands still at this moment, so ages such as "40 days ago" come out the same on each
    // run.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
};

TEST_F(ScreensGalleryTest, LargeFilesStates)
{
    const QList<LargeFile> files = largeFiles();
    EXPECT_TRUE(isSaneRendering(shoot(largeFilesView(LargeFilesStore::Idle{}, {}, {}), "large-files-idle")));
    EXPECT_TRUE(isSaneRendering(
        shoot(largeFilesView(LargeFilesStore::Scanning{{FilePath("/home/ann/Videos"), 3, 0}}, {}, {}),
              "large-files-first-scan")));
    // Unlike the first scan, this one is given files while the phase is still Scanning, so the
    // page shows a list together with a running scan.
    EXPECT_TRUE(isSaneRendering(
        shoot(largeFilesView(LargeFilesStore::Scanning{{FilePath("/home/ann/Documents"), 2, 0}}, files, {}, 2),
              "large-files-rescan")));
    EXPECT_TRUE(isSaneRendering(shoot(largeFilesView(LargeFilesStore::Ready{clock.now().addDays(-1)}, files,
                                                     {files[0].url, files[2].url}, 1),
                                      "large-files-selected")));

    // Two filters that each fit one file but never the same one. The only file over 5 GB is the
    // 14.8 GB video, and the only archive has 2.4 GB, so nothing matches although the list is not
    // empty. The next page shows the other kind of emptiness, a finished scan with no files.
    LargeFilesView* filtered = largeFilesView(LargeFilesStore::Ready{clock.now()}, files, {files[1].url});
    filtered->setSizeFilter(LargeFileSizeFilter::over5GB);
    filtered->setKindFilter(LargeFileKind::archive);
    EXPECT_TRUE(isSaneRendering(shoot(filtered, "large-files-nothing-matches")));
    EXPECT_TRUE(isSaneRendering(
        shoot(largeFilesView(LargeFilesStore::Ready{clock.now()}, {}, {}), "large-files-nothing-found")));

    // A partial move: both notices.
    LargeFilesView* moved = largeFilesView(LargeFilesStore::Ready{clock.now()}, files,
                                           {files[0].url, files[1].url, files[2].url});
    // Holds the callback that ends the move. Nothing is moved here: the test keeps the callback,
    // photographs the confirmation, and decides itself when and how the move ends.
    TrashCompletion done;
    moved->onTrash = [&](const QList<LargeFile>&, TrashCompletion completion) { done = std::move(completion); };
    click(moved->moveToTrashButton());
    EXPECT_TRUE(isSaneRendering(shoot(moved, "large-files-confirm")));
    qobject_cast<KVTrashConfirmSheet*>(moved->sheetPresenter()->sheet())->confirmButton()->click();
    // Confirming must have called onTrash, which fills done. Going on without it would call an
    // empty callback.
    ASSERT_TRUE(done);
    // The list shrinks before the move is reported as ended. mid(2) drops the two moved files, and
    // the third, which will be reported as failed, stays both listed and selected.
    moved->setInputs(LargeFilesStore::Ready{clock.now()}, files.mid(2), 0, {files[2].url});
    // Two paths were moved and one failed with a reason, so this single outcome leads to a success
    // notice and a failure notice on the same page.
    done(FileActions::TrashOutcome{{files[0].url, files[1].url}, {},
                                   {{files[2].url, "The system didn't allow Kuvro to touch it. Check that you own it "
                                                   "and can write to its folder."}}});
    EXPECT_TRUE(isSaneRendering(shoot(moved, "large-files-notices")));
}

TEST_F(ScreensGalleryTest, AppsStates)
{
    auto appsView = [&](InstalledAppsStore::Phase phase, QList<InstalledApp> list) {
        auto* view = new AppsView(desktop.actions(), clock, home);
        view->setInputs(std::move(phase), std::move(list));
        return view;
    };
    EXPECT_TRUE(isSaneRendering(shoot(appsView(InstalledAppsStore::Idle{}, {}), "apps-listing")));
    EXPECT_TRUE(isSaneRendering(shoot(appsView(InstalledAppsStore::Measuring{1, 5}, apps(false)), "apps-measuring")));
    AppsView* ready = appsView(InstalledAppsStore::Ready{}, apps(true));
    // The sample list is in name order, so the order by size visibly differs: Blender with 1.21 GB
    // comes first, then Krita with 780 MB.
    ready->setSort(AppsSort::largest);
    EXPECT_TRUE(isSaneRendering(shoot(ready, "apps-largest")));
    EXPECT_TRUE(isSaneRendering(shoot(appsView(InstalledAppsStore::Ready{}, {}), "apps-none-found")));

    AppsView* search = appsView(InstalledAppsStore::Ready{}, apps(true));
    // No sample name contains this word. The blanks around it are there because the page also
    // shows how a query typed that way is quoted back.
    search->setQuery("  photoshop ");
    EXPECT_TRUE(isSaneRendering(shoot(search, "apps-no-match")));

    AppsView* detail = appsView(InstalledAppsStore::Ready{}, apps(true));
    click(detail->row(FilePath("/home/ann/Applications/Inkscape.app")));
    EXPECT_TRUE(isSaneRendering(shoot(detail, "apps-detail")));

    AppsView* confirm = appsView(InstalledAppsStore::Ready{}, apps(true));
    TrashCompletion done;
    // As on the Large Files page, the callback is kept so that the test ends the uninstall itself,
    // after the confirmation has been photographed.
    confirm->onUninstall = [&](const InstalledApp&, TrashCompletion completion) { done = std::move(completion); };
    click(confirm->row(FilePath("/Applications/Krita.app")));
    detail = nullptr;
    auto* sheet = confirm->detailPresenter()->sheet();
    ASSERT_NE(sheet, nullptr);
    // This relies on the button being the first QPushButton among the sheet's children. A push
    // button added ahead of it would be pressed instead, and no confirmation would open.
    sheet->findChildren<QPushButton*>().first()->click(); // "Move to Trash…"
    EXPECT_TRUE(isSaneRendering(shoot(confirm, "apps-confirm")));
    qobject_cast<KVTrashConfirmSheet*>(confirm->confirmPresenter()->sheet())->confirmButton()->click();
    ASSERT_TRUE(done);
    // Nothing moved and one application failed, so the page shows the failure notice alone, with
    // Krita still in the list.
    done(FileActions::TrashOutcome{{}, {}, {{FilePath("/Applications/Krita.app"), "The system didn't allow Kuvro to "
                                                                                  "touch it. Check that you own it "
                                                                                  "and can write to its folder."}}});
    EXPECT_TRUE(isSaneRendering(shoot(confirm, "apps-failed")));
}

} // namespace
