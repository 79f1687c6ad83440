/*
 * Fills a temporary home and the fake services with fixture data, shows one main window over them,
 * and saves a picture of it in state after state: each tab, a storage detail sheet, then the
 * results of a cleanup scan. The same window serves the whole test, so each picture starts from
 * the state the previous step left. Loading is asynchronous, so before a picture the test waits
 * for the stores or the scan, then runs a few event loop turns. The checks cover only that an
 * image exists, is large enough and was saved; how it looks is left to the viewer.
 */
#include "AllocatedFile.h"
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "Gallery.h"
#include "TestEnvironment.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "shell/AppRootView.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Pictures of the whole main window on every tab, over fixture data, written
// to the build folder for people to look at.
class WindowGallery : public DesignTest {};

TEST_F(WindowGallery, RendersEveryTab)
{
    TestEnvironment env;
    const QByteArray downloads = env.home.makeDir("Downloads");
    // The archive has no date, so the fixture also covers a file without one.
    env.largeFilesService->files = {
        LargeFile(FilePath(downloads + "/Holiday 2024.mov"), std::nullopt, 8'400'000'000,
                  QDateTime(QDate(2025, 6, 2), QTime(9, 0)), LargeFileKind::video),
        LargeFile(FilePath(downloads + "/ubuntu-24.04.iso"), std::nullopt, 5'700'000'000,
                  QDateTime(QDate(2025, 2, 11), QTime(9, 0)), LargeFileKind::diskImage),
        LargeFile(FilePath(downloads + "/backup.tar.gz"), std::nullopt, 1'200'000'000, std::nullopt,
                  LargeFileKind::archive),
    };
    InstalledApp editor;
    editor.id_ = FilePath(env.home.path() + "/Applications/Editor.app");
    editor.name = QStringLiteral("Editor");
    editor.version = QStringLiteral("2.4.1");
    editor.sizeBytes = 412'000'000;
    env.appsService->apps = {editor};
    // These are files on disk rather than entries in a fake, because the scan at the end works on
    // the home folder itself.
    ASSERT_TRUE(allocateFile(env.home.makeFile("Library/Caches/GeoServices/tiles.db"), 48'000'000));
    ASSERT_TRUE(allocateFile(env.home.makeFile("Library/Caches/Quick Look/thumbnails.data"), 12'000'000));
    AppEnvironment& environment = env.build();
    // Dated from the environment's clock, not the system's, so the scan is one day old for code
    // that uses that clock.
    environment.cleanupHistory().recordScan(2'300'000'000, env.clock.now().addDays(-1));
    environment.storageBreakdown().refresh();
    // The refresh only starts a run; the first picture must not be taken while it is pending.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !environment.storageBreakdown().hasPendingRun(); }));

    MenuCommands commands;
    // Declared after the environment and the commands, the window is destroyed before both.
    MainWindow window(environment, AppConfiguration(), commands);
    window.resize(1100, 760);
    window.show();
    for (KVNavTab tab : KVNavTab::allCases()) {
        window.rootView()->select(tab);
        // One condition covers both stores, whichever tab is selected; it holds at once when
        // neither has a task.
        EventLoop::spinUntil(
            [&] { return !environment.largeFiles().hasTask() && !environment.installedApps().hasTask(); });
        // Let the fed values and the layouts settle.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The grabbed image is in device pixels, so a scaled screen gives more than the window's
        // logical size; hence a lower bound rather than an exact match.
        EXPECT_GE(image.width(), AppRootView::minimumContentWidth);
        EXPECT_GE(image.height(), AppRootView::minimumContentHeight);
        // A raw value such as "Two Words" would give the picture name "window-twowords".
        const QString name = tab.rawValue().toLower().remove(QLatin1Char(' '));
        EXPECT_FALSE(Gallery::save(image, QStringLiteral("window-") + name).isEmpty());
    }

    // A storage category's detail sheet, opened from the Overview's bar.
    window.rootView()->select(KVNavTab::overview);
    window.rootView()->openSegment(QStringLiteral("downloads"));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    const QImage detail = window.grab().toImage();
    ASSERT_FALSE(detail.isNull());
    EXPECT_FALSE(Gallery::save(detail, QStringLiteral("window-storage-detail")).isEmpty());

    // The Cleanup tab with the findings of a real scan of the fixture home.
    window.rootView()->startScanFromOverview();
    CleaningViewModel& model = window.rootView()->viewModel();
    // The scan runs while the event loop turns, so the picture waits for the model to reach its
    // results state.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return model.state().is<CleaningState::Results>(); }));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    const QImage results = window.grab().toImage();
    ASSERT_FALSE(results.isNull());
    EXPECT_FALSE(Gallery::save(results, QStringLiteral("window-cleanup-results")).isEmpty());
}

} // namespace
