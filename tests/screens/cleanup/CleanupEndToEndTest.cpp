// The Cleanup screen over the real scan, safety policy, cleaner and Trash, in
// a home folder of its own: driven by clicks and keys from "Start scan" to
// "Done".

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include "engine/clean/CleanerService.h"
#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/OldDownloadsRule.h"
#include "engine/scan/ScanService.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "engine/util/ByteFormatter.h"
#include "measurement/DiskSpaceService.h"
#include "platform/MemoryPreferences.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupConfirmSheet.h"
#include "screens/cleanup/CleanupIdleView.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/cleanup/CleanupView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace DesignTestSupport;

namespace {

// Matches the exact text and skips hidden buttons, so a button of that title on a page that is not
// showing cannot be picked. Returns null when nothing matches, which is why the caller asserts
// before it clicks.
QPushButton* buttonTitled(QWidget* root, const QString& title)
{
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == title && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

class CleanupEndToEndTest : public DesignTest {};

TEST_F(CleanupEndToEndTest, OldDownloadsGoToTheTrashAndTheCleanupIsRecorded)
{
    // Declared first and so destroyed last: the screen, the view model, the stores and the
    // services all go before the folder they work in.
    TempDir home;
    ScopedEnvironment homeVariable("HOME", home.path());
    // Both variables are set before any service exists. The home Trash lies in
    // $XDG_DATA_HOME/Trash, so the moved files land inside the temporary folder, where the end of
    // the test looks for them.
    ScopedEnvironment dataVariable("XDG_DATA_HOME", home.path() + "/.local/share");
    home.makeFile("Downloads/old report.pdf", 20'000);
    home.makeFile("Downloads/archive-2019.zip", 50'000);

    const FilePath homePath(home.path());
    // One policy object serves both the scan rule and the cleaner, so what the rule offers and
    // what the cleaner accepts are judged by the same home folder.
    auto policy = std::make_shared<SafetyPolicy>(homePath);
    // The files were just written, so the rule looks at them from two months
    // on, when they are old downloads.
    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(60);
    // Builds a fresh service on each call. It captures the path, the policy and the date by
    // reference, so those must outlive the view model that holds it. The callback passed to the
    // service returns at once, so a pause requested through it costs the test no time.
    auto scanProvider = [&]() -> std::shared_ptr<const ScanServiceProtocol> {
        QList<std::shared_ptr<const ScanRule>> rules{
            std::make_shared<OldDownloadsRule>(homePath.appending("Downloads"), 30, policy, later)};
        return std::make_shared<ScanService>(rules, [](std::chrono::milliseconds, std::stop_token) {});
    };
    MemoryPreferences preferences;
    CleanupHistoryStore history(preferences);
    ExclusionStore exclusions(preferences);
    // The history given here is the same object the screen gets, and the one the test reads at the
    // end.
    CleaningViewModel viewModel(scanProvider, std::make_shared<CleanerService>(policy),
                                std::make_shared<DiskSpaceService>(homePath), history, &exclusions, Clock::system());
    DesktopActionsRecorder desktop;
    CleanupView screen(viewModel, history, exclusions, desktop.actions(), Clock::system(), homePath);
    render(&screen, QSize(1000, 800));
    QApplication::setActiveWindow(&screen);

    ASSERT_NE(qobject_cast<CleanupIdleView*>(screen.currentView()), nullptr);
    QPushButton* start = buttonTitled(&screen, "Start scan");
    ASSERT_NE(start, nullptr);
    click(start);
    // The results arrive through the event loop, so the test has to keep it turning until their
    // view exists. A timeout must stop the test, since the next lines use that pointer.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return screen.resultsView() != nullptr; }));

    CleanupResultsView* results = screen.resultsView();
    ASSERT_TRUE(viewModel.lastScanResult().has_value());
    EXPECT_EQ(viewModel.lastScanResult()->items.size(), 2);
    // The expected label is formatted from the scan's own total, so the check does not depend on
    // how the file system counts the size of a file.
    EXPECT_EQ(results->cleanButtonWidget()->text(),
              "Clean " + ByteFormatter::formatHeadline(viewModel.lastScanResult()->selectedBytes()));
    EXPECT_TRUE(results->cleanButtonWidget()->isEnabled());
    // Return is the results' default action: the confirmation opens.
    sendKey(&screen, Qt::Key_Return);
    ASSERT_NE(screen.confirmSheet(), nullptr);
    EXPECT_EQ(screen.confirmSheet()->titleLabel()->text(), "Clean 2 items?");

    // Return again presses "Move to Trash".
    sendKey(screen.confirmSheet(), Qt::Key_Return);
    ASSERT_TRUE(
        EventLoop::spinUntil([&] { return qobject_cast<CleanupCompletedView*>(screen.currentView()) != nullptr; }));
    auto* completed = qobject_cast<CleanupCompletedView*>(screen.currentView());
    EXPECT_EQ(completed->subtitleLabel()->text(), "Done. Items are in the Trash until you empty it.");

    const QString trash = QString::fromUtf8(home.path()) + "/.local/share/Trash";
    for (const QString& name : {QStringLiteral("old report.pdf"), QStringLiteral("archive-2019.zip")}) {
        // A move has two halves, and both are checked: the file has left Downloads, and the same
        // name stands under the Trash's files folder with a matching record under info.
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(home.path()) + "/Downloads/" + name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(trash + "/files/" + name)) << name.toStdString();
        QFile info(trash + "/info/" + name + ".trashinfo");
        ASSERT_TRUE(info.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray text = info.readAll();
        EXPECT_TRUE(text.startsWith("[Trash Info]\n")) << text.toStdString();
        // The name is percent-encoded in the record: "old report.pdf" becomes "old%20report.pdf",
        // while "archive-2019.zip" stays as it is. The home path is compared unencoded, so it must
        // hold no characters that need encoding.
        EXPECT_TRUE(
            text.contains("Path=" + QByteArray(home.path()) + "/Downloads/" + QUrl::toPercentEncoding(name, "/")))
            << text.toStdString();
        EXPECT_TRUE(text.contains("DeletionDate=")) << text.toStdString();
    }
    // One run makes one event, however many items it moved: two files, one event with an item
    // count of 2.
    ASSERT_EQ(history.events().size(), 1);
    EXPECT_EQ(history.events().at(0).itemCount, 2);
    // The files hold 20'000 + 50'000 = 70'000 bytes. This is a lower bound, so sizes counted in
    // whole disk blocks pass as well.
    EXPECT_GE(history.events().at(0).bytesFreed, 70'000);
    EXPECT_TRUE(history.lastCleanDate().has_value());

    // Done (Return) goes back to the idle screen.
    sendKey(&screen, Qt::Key_Return);
    ASSERT_TRUE(EventLoop::spinUntil([&] { return qobject_cast<CleanupIdleView*>(screen.currentView()) != nullptr; }));
}
