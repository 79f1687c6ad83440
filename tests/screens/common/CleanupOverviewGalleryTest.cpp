// Gallery pages of the cleanup idle and scanning views, the cleanup category
// card, the storage category row and the Overview, over fixture values,
// written to the build folder (tests/screens/gallery/) for people to look at.
#include "DesignTestSupport.h"
#include "Gallery.h"

#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupCategoryCard.h"
#include "screens/cleanup/CleanupIdleView.h"
#include "screens/cleanup/CleanupScanningView.h"
#include "screens/overview/OverviewView.h"
#include "screens/overview/StorageCategoryRow.h"

#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

using Status = CleanupCategoryCard::Status;
using Row = StorageComposition::Row;

namespace {

// Decimal gigabyte, so the fixture disk of 1000 * gb makes shares easy to check by hand: 124 * gb
// of it is 0.124.
constexpr qint64 gb = 1'000'000'000;

// A screen's content column as the frame lays it out: a scroll area over the
// view with 24 points of padding, on the window background.
QWidget* inColumn(QWidget* view)
{
    // The scroll area has no parent, so whoever receives it has to delete it. The padded widget
    // and the view become its children and go with it.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the padded widget follow the width of the page. Without it the widget would keep the
    // size of its own hint and the picture would not show how the view fills its column.
    scroll->setWidgetResizable(true);
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(view);
    scroll->setWidget(padded);
    return scroll;
}

// Samples of a sine that stay within middle ± swing, the same on every run. A full cycle takes 8π,
// about 25 samples, so the 60 used below show a little over two waves. The division by 4.0 has to
// be floating point: with an integer the curve would move in steps of four samples.
QList<double> wave(int count, double middle, double swing)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(middle + swing * std::sin(i / 4.0));
    return values;
}

// A disk of 1000 GB with 268 GB free, so 732 GB are used. The six categories add up to 501 GB,
// which leaves 231 GB that belong to none of them.
StorageComposition measuredDisk(bool measuring)
{
    std::map<StorageCategory, qint64> sizes = {
        {StorageCategory::applications, 38 * gb}, {StorageCategory::downloads, 61 * gb},
        {StorageCategory::documents, 124 * gb},   {StorageCategory::media, 212 * gb},
        {StorageCategory::developer, 47 * gb},    {StorageCategory::caches, 19 * gb}};
    std::set<StorageCategory> done;
    for (const auto& [category, bytes] : sizes)
        done.insert(category);
    if (measuring) {
        sizes[StorageCategory::caches] = 3 * gb;
        done.erase(StorageCategory::caches);
    }
    return StorageComposition(DiskSpaceInfo{268 * gb, 1000 * gb, QStringLiteral("Data")}, sizes, done,
                              measuring ? std::optional(StorageCategory::caches) : std::nullopt);
}

OverviewData fullOverview()
{
    OverviewData data;
    data.composition = measuredDisk(false);
    data.breakdownNote = QStringLiteral("Measured 2 hours ago");
    data.lastScanLine = QStringLiteral("Last scan: yesterday · 7.4 GB found   Last cleaned: 3 days ago · freed 2.1 GB");
    data.reclaimable = OverviewData::Reclaimable{
        7'412'000'000, 38, {{"Heavy files", "4.2 GB", {}}, {"Downloads", "2.1 GB", {}}, {"Caches", "1.1 GB", {}}}};
    data.cpu = SystemMonitor::CPUSample{0.18, 0.07};
    data.cpuHistory = wave(60, 0.25, 0.1);
    data.memory = SystemMonitor::MemorySample{11'300'000'000, 16 * gb};
    data.memoryHistory = wave(60, 0.7, 0.03);
    data.disk = SystemMonitor::DiskSample{3'400'000, 850'000};
    // The swing is smaller than the middle, so the rate runs between 0.5 and 5.5 million and never
    // drops below zero.
    data.diskHistory = wave(60, 3'000'000, 2'500'000);
    data.freeSpaceHistory = {275.0 * gb, 274.0 * gb, 271.0 * gb, 268.0 * gb};
    return data;
}

} // namespace

class CleanupOverviewGalleryTest : public DesignTest {
protected:
    void SetUp() override
    {
        // The default locale reaches only the QLocale objects made after it is set, so it has to
        // be in place before a test builds its views. It keeps numbers and dates in the pictures
        // the same on every machine.
        DesignTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale is shared by the whole process, so it is put back to C and not left in
    // English for the tests that run next.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Takes over the widget: it is deleted at the end, so it must come from new, and the caller
    // must be done with it. The check is an EXPECT and not an ASSERT, so a picture that fails it
    // is still written for a look and the widget is still deleted.
    static void save(QWidget* widget, QSize size, const QString& name)
    {
        const QImage image = Gallery::renderWidget(widget, size);
        EXPECT_TRUE(isSaneRendering(image)) << name.toStdString();
        Gallery::save(image, name);
        delete widget;
    }
};

TEST_F(CleanupOverviewGalleryTest, CleanupIdle)
{
    save(inColumn(new CleanupIdleView), QSize(760, 980), "cleanup-idle-no-history");

    auto* view = new CleanupIdleView;
    // One reading of the clock serves as both the base of the dates and the "now" given to the
    // view, so the history is three days old on whatever day the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    view->setHistory(CleanupIdleRules::History{now.addDays(-3), 7'412'000'000, now.addDays(-3), 18'900'000'000}, now);
    save(inColumn(view), QSize(1120, 860), "cleanup-idle-history");
}

TEST_F(CleanupOverviewGalleryTest, CleanupScanning)
{
    save(inColumn(new CleanupScanningView(CleaningViewModel::startingProgress(), std::nullopt)), QSize(760, 900),
         "cleanup-scanning-start");
    // The long path shows what the view does with a file name that presses against its column: a
    // page of 760 points less 24 of padding on either side leaves at most 712.
    const ScanProgress running{QStringLiteral("Checking Heavy Files…"),
                               CleanCategory::heavyFiles,
                               27,
                               6'830'000'000,
                               0.62,
                               FilePath("/home/ada/Downloads/Projects/2019/archive/very-long-folder-name-that-keeps-"
                                        "going/render-final-final-v3.mov")};
    save(inColumn(new CleanupScanningView(running, std::nullopt)), QSize(760, 900), "cleanup-scanning-running");
}

TEST_F(CleanupOverviewGalleryTest, CategoryCardsAndStorageRows)
{
    Gallery gallery;
    auto* hovered = new CleanupCategoryCard(CleanCategory::safeCache, Status::done);
    // The hover is sent to the card by hand, which is why this card needs a variable while the
    // others are made in place.
    DesignTestSupport::enter(hovered);
    gallery.row("Cleanup category card",
                {{"no status", new CleanupCategoryCard(CleanCategory::oldInstallers), QSize(340, 0)},
                 {"waiting", new CleanupCategoryCard(CleanCategory::oldDownloads, Status::waiting), QSize(340, 0)},
                 {"checking", new CleanupCategoryCard(CleanCategory::heavyFiles, Status::checking), QSize(340, 0)},
                 {"done, hovered", hovered, QSize(340, 0)}});

    // The fields are filled by position, and the share is not worked out from the bytes: 124 GB of
    // the 1000 GB disk is 0.124. Whoever changes one has to change the other.
    const Row documents{QStringLiteral("documents"),
                        QStringLiteral("Documents"),
                        QStringLiteral("~/Documents and ~/Desktop"),
                        QStringLiteral("doc"),
                        124 * gb,
                        QStringLiteral("categoryDocuments"),
                        0.124,
                        false};
    // A copy keeps the title, symbol and color, and only the size, the share and the measuring
    // flag differ: 3.25 GB of 1000 GB is 0.00325, a bar with almost no length.
    Row measuring = documents;
    measuring.bytes = 3'250'000'000;
    measuring.isMeasuring = true;
    measuring.fraction = 0.00325;
    const Row free{StorageComposition::freeId,
                   QStringLiteral("Free"),
                   std::nullopt,
                   QStringLiteral("checkmark.circle"),
                   268 * gb,
                   QStringLiteral("safe"),
                   0.268,
                   false};
    // The second argument picks the compact form and the third makes the row selectable. Left out,
    // the third gives a row that can't be selected.
    auto* hoveredRow = new StorageCategoryRow(documents, false, true);
    DesignTestSupport::enter(hoveredRow);
    auto* focusedRow = new StorageCategoryRow(documents, true, true);
    gallery.row("Storage category row, compact",
                {{"selectable", new StorageCategoryRow(documents, true, true), QSize(360, 0)},
                 {"not selectable", new StorageCategoryRow(documents, true), QSize(360, 0)},
                 {"measuring", new StorageCategoryRow(measuring, true), QSize(360, 0)},
                 {"keyboard focus", focusedRow, QSize(360, 0), focusedRow}});
    gallery.row("Storage category row, full",
                {{"with detail", new StorageCategoryRow(documents, false, true), QSize(360, 0)},
                 {"hovered", hoveredRow, QSize(360, 0)},
                 {"free space", new StorageCategoryRow(free, false), QSize(360, 0)},
                 {"0 bytes",
                  new StorageCategoryRow(Row{documents.id, documents.title, documents.detail, documents.systemImage, 0,
                                             documents.color, 0, false},
                                         false),
                  QSize(360, 0)}});
    const QImage image = gallery.render();
    EXPECT_TRUE(isSaneRendering(image));
    Gallery::save(image, "cleanup-cards-and-storage-rows");
}

TEST_F(CleanupOverviewGalleryTest, Overview)
{
    auto* full = new OverviewView(fullOverview());
    full->setSegmentsSelectable(true);
    save(full, QSize(1120, 1040), "overview");

    // Only the disk, the scan line and one free space value are set. The reclaimable total and the
    // CPU, memory and disk readings keep their defaults, as they are before a first sample
    // arrives.
    OverviewData early;
    // With no sizes, nothing done and nothing being measured, the 939 GB in use have no split into
    // categories yet.
    early.composition = StorageComposition(DiskSpaceInfo{61 * gb, 1000 * gb, std::nullopt}, {}, {}, std::nullopt);
    early.lastScanLine = QStringLiteral("No scan yet");
    early.freeSpaceHistory = {61.0 * gb};
    save(new OverviewView(early), QSize(760, 1200), "overview-first-second");
}
