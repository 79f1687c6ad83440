// The figures and texts of the Large Files screen and its rows.
#include "screens/common/CountTexts.h"
#include "screens/largefiles/LargeFileSizeFilter.h"
#include "screens/largefiles/LargeFilesRules.h"

#include "design/KVColor.h"

#include "CaseChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace LargeFilesRules;

// Pure functions are checked here, mostly through tables of inputs and expected results: size and
// kind filters narrow a file list, the selection is reduced to its listed files, and phases and
// totals become header, tile and empty-state texts. Nothing is kept between calls, so the present
// time and the home folder are passed in where a text needs them. Both are fixed constants, which
// keeps wording such as "yesterday" and "~/Videos" the same on every run.
const FilePath home("/home/ann");
const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::LocalTime);

// The defaults leave out the kind and the date, so a row made with them has only its folder as the
// subtitle.
LargeFile file(const char* path, qint64 size, LargeFileKind kind = LargeFileKind::other,
               std::optional<QDateTime> modified = std::nullopt)
{
    return LargeFile(FilePath(path), std::nullopt, size, modified, kind);
}

// Comparing names in a list checks the order as well as the content, and a failure prints readable
// text.
QStringList names(const QList<LargeFile>& files)
{
    QStringList result;
    for (const LargeFile& f : files)
        result << f.name;
    return result;
}

TEST(LargeFileSizeFilterTest, ChipsInOrderWithInclusiveDecimalBounds)
{
    struct Case {
        LargeFileSizeFilter filter;
        int raw;
        const char* title;
        qint64 bound;
    };
    const Case cases[] = {{LargeFileSizeFilter::all, 0, "All", 0},
                          {LargeFileSizeFilter::over500MB, 1, "> 500 MB", 500'000'000},
                          {LargeFileSizeFilter::over1GB, 2, "> 1 GB", 1'000'000'000},
                          {LargeFileSizeFilter::over5GB, 3, "> 5 GB", 5'000'000'000}};
    for (const Case& c : cases) {
        EXPECT_EQ(LargeFileSizeFilter::allCases().indexOf(c.filter), c.raw) << "chip order is raw value order";
        EXPECT_EQ(c.filter.rawValue(), c.raw);
        EXPECT_EQ(LargeFileSizeFilter::fromRawValue(c.raw), c.filter);
        EXPECT_EQ(c.filter.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.filter.minimumBytes(), c.bound);
        // The bound itself passes although the title says ">": for "> 1 GB" a file of
        // 1,000,000,000 bytes is in and one of 999,999,999 is out.
        EXPECT_TRUE(c.filter.passes(c.bound)) << c.title;
        // "All" starts at 0, and no file size lies below that to be turned away.
        if (c.bound > 0) {
            EXPECT_FALSE(c.filter.passes(c.bound - 1)) << c.title;
        }
    }
    CaseChecks::expectEveryCaseRoundTrips<LargeFileSizeFilter>();
    // Raw values start at 0, so the count is the first number past the last case. It and -1 must
    // give an empty result and not some nearby case.
    EXPECT_FALSE(LargeFileSizeFilter::fromRawValue(LargeFileSizeFilter::caseCount));
    EXPECT_FALSE(LargeFileSizeFilter::fromRawValue(-1));
}

TEST(LargeFilesRulesTest, FiltersBySizeAndKindKeepingListOrder)
{
    // The sizes lie right at the bounds: a.zip has exactly 1 GB and b.iso one byte less, c.mp4
    // exactly 500 MB and d.bin one byte less.
    const QList<LargeFile> files = {
        file("/home/ann/Videos/big.mkv", 6'000'000'000, LargeFileKind::video),
        file("/home/ann/Downloads/a.zip", 1'000'000'000, LargeFileKind::archive),
        file("/home/ann/Downloads/b.iso", 999'999'999, LargeFileKind::diskImage),
        file("/home/ann/Videos/c.mp4", 500'000'000, LargeFileKind::video),
        file("/home/ann/Documents/d.bin", 499'999'999),
    };
    struct Case {
        LargeFileSizeFilter size;
        std::optional<LargeFileKind> kind;
        QStringList expected;
    };
    // An empty kind lets all kinds through. With both filters set a file has to pass both: for
    // over 1 GB and video, a.zip fails by kind and c.mp4 by size, which leaves big.mkv.
    const Case cases[] = {
        {LargeFileSizeFilter::all, std::nullopt, {"big.mkv", "a.zip", "b.iso", "c.mp4", "d.bin"}},
        {LargeFileSizeFilter::over500MB, std::nullopt, {"big.mkv", "a.zip", "b.iso", "c.mp4"}},
        {LargeFileSizeFilter::over1GB, std::nullopt, {"big.mkv", "a.zip"}},
        {LargeFileSizeFilter::over5GB, std::nullopt, {"big.mkv"}},
        {LargeFileSizeFilter::all, LargeFileKind::video, {"big.mkv", "c.mp4"}},
        {LargeFileSizeFilter::over1GB, LargeFileKind::video, {"big.mkv"}},
        {LargeFileSizeFilter::over5GB, LargeFileKind::archive, {}},
        {LargeFileSizeFilter::all, LargeFileKind::other, {"d.bin"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(filteredFiles(files, c.size, c.kind)), c.expected) << c.size.title().toStdString();
}

TEST(LargeFilesRulesTest, SelectedFilesAreTheListedTickedOnesWhateverTheFilters)
{
    const QList<LargeFile> files = {file("/a/one", 3), file("/a/two", 2), file("/a/three", 1)};
    // A ticked path that is no longer listed counts in the title but not in the figures.
    const QSet<FilePath> selection = {FilePath("/a/three"), FilePath("/a/one"), FilePath("/a/gone")};
    // A QSet has no order of its own, so the order of the result comes from the file list: "one"
    // before "three".
    EXPECT_EQ(names(selectedFiles(files, selection)), (QStringList{"one", "three"}));
    EXPECT_EQ(selectionTitle(selection.size()), "3 files selected");
    EXPECT_EQ(selectionTitle(1), "1 file selected");
    // The listed files "one" and "three" give 3 + 1 = 4 bytes, while the title above still says 3
    // files.
    EXPECT_EQ(selectionDetail(totalBytes(selectedFiles(files, selection))), "4 bytes");
    EXPECT_EQ(selectionDetail(0), "0 B");
    // Adding 5 to the largest value would overflow, so the total stays at the limit.
    EXPECT_EQ(totalBytes({file("/a", std::numeric_limits<qint64>::max()), file("/b", 5)}),
              std::numeric_limits<qint64>::max());
}

TEST(LargeFilesRulesTest, HeaderFollowsThePhase)
{
    struct Case {
        Phase phase;
        QString subtitle;
        HeaderButton button;
    };
    // A folder below home is shortened with "~", while /mnt/data is shown in full. The button says
    // "Rescan" both during a scan and after it, and only its second flag differs between the two.
    // A scan one day before the fixed time reads "yesterday".
    const Case cases[] = {
        {LargeFilesStore::Idle{},
         "Files of 100 MB or more in Downloads, Desktop, Documents, Videos, Pictures and Music.",
         {"Scan", true, true, "Scan your home folders (Ctrl+R)"}},
        {LargeFilesStore::Scanning{{FilePath("/home/ann/Videos"), 3, 0}},
         QString::fromUtf8("Scanning ~/Videos\u2026 3 found so far"),
         {"Rescan", false, false, "Scan your home folders again (Ctrl+R)"}},
        {LargeFilesStore::Scanning{{FilePath("/mnt/data"), 0, 0}},
         QString::fromUtf8("Scanning /mnt/data\u2026 0 found so far"),
         {"Rescan", false, false, "Scan your home folders again (Ctrl+R)"}},
        {LargeFilesStore::Ready{now.addDays(-1)},
         QString::fromUtf8("Files of 100 MB or more in your home folders \u00B7 scanned yesterday"),
         {"Rescan", false, true, "Scan your home folders again (Ctrl+R)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headerSubtitle(c.phase, now, home), c.subtitle);
        EXPECT_EQ(headerButton(c.phase), c.button) << c.subtitle.toStdString();
    }
}

TEST(LargeFilesRulesTest, TilesBeforeTheFirstScan)
{
    // The function needs its full name: the variable called tiles is already in scope in its own
    // initializer and would hide it.
    const auto tiles = LargeFilesRules::tiles(LargeFilesStore::Idle{}, {}, {});
    EXPECT_EQ(tiles[0], (MetricTile{"Files found", "doc", "0", std::nullopt, KVColor::textPrimary, std::nullopt}));
    EXPECT_EQ(tiles[1],
              (MetricTile{"Total size", "internaldrive", "0", QString("GB"), KVColor::warning, std::nullopt}));
    // With no files there is no largest one, so the tile shows a dash and a caption instead of a
    // zero.
    EXPECT_EQ(tiles[2], (MetricTile{"Largest", "arrow.up.right", QString::fromUtf8("\u2014"), std::nullopt,
                                    KVColor::textPrimary, QString("No files yet")}));
    EXPECT_EQ(tiles[3],
              (MetricTile{"Selected", "checkmark.circle", "0", QString("files"), KVColor::textPrimary, std::nullopt}));
}

TEST(LargeFilesRulesTest, TilesDuringARescanWithTickedFiles)
{
    QList<LargeFile> files;
    // Each file is a few bytes under 2 GB, and all sizes differ, so f0 is clearly the largest. The
    // sum is 24,000,000,000 - 66 bytes, which is rounded to "24 GB".
    for (int i = 0; i < 12; ++i)
        files << file(QByteArray("/home/ann/Videos/f" + QByteArray::number(i)).constData(), 2'000'000'000 - i);
    const auto tiles = LargeFilesRules::tiles(LargeFilesStore::Scanning{{FilePath("/home/ann"), 1, 0}}, files,
                                              {FilePath("/home/ann/Videos/f0"), FilePath("/home/ann/Videos/f1")});
    EXPECT_EQ(tiles[0].value, "12");
    EXPECT_EQ(tiles[0].unit, QString("so far"));
    EXPECT_EQ(tiles[1].value + " " + *tiles[1].unit, "24 GB");
    EXPECT_EQ(tiles[2].value, "2 GB");
    EXPECT_EQ(tiles[2].caption, QString("f0"));
    // The two ticked files have 3,999,999,999 bytes together, shown as 4 GB. With a selection the
    // tile shows a size, where before it showed a number of files.
    EXPECT_EQ(tiles[3].value + " " + *tiles[3].unit, "4 GB");
    // The tint changes with the selection; with nothing ticked it is the primary text colour.
    EXPECT_EQ(tiles[3].tint, KVColor::safe);
    // Once the scan is over the count has no unit.
    EXPECT_EQ(LargeFilesRules::tiles(LargeFilesStore::Ready{now}, files, {})[0].unit, std::nullopt);
}

TEST(LargeFilesRulesTest, FolderAndShownCounts)
{
    // No unread folders gives no text at all, not a text with a zero in it.
    EXPECT_EQ(unreadableText(0), std::nullopt);
    EXPECT_EQ(unreadableText(1), QString("1 folder couldn't be read"));
    EXPECT_EQ(unreadableText(3), QString("3 folders couldn't be read"));
    EXPECT_EQ(CountTexts::shown(0), "0 shown");
    // Counts are written without a thousands separator.
    EXPECT_EQ(CountTexts::shown(1234), "1234 shown");
}

TEST(LargeFilesRulesTest, EmptyStates)
{
    EXPECT_EQ(emptyState(LargeFilesStore::Scanning{}, 0), EmptyState::skeleton);
    // During a scan the phase decides alone: 12 files already found give the same state as none.
    EXPECT_EQ(emptyState(LargeFilesStore::Scanning{}, 12), EmptyState::skeleton);
    EXPECT_EQ(emptyState(LargeFilesStore::Idle{}, 0), EmptyState::notScanned);
    // After a scan the number of files found makes the difference: with 7 the filters must be
    // hiding them, with 0 there was nothing to find.
    EXPECT_EQ(emptyState(LargeFilesStore::Ready{now}, 7), EmptyState::nothingMatches);
    EXPECT_EQ(emptyState(LargeFilesStore::Ready{now}, 0), EmptyState::nothingFound);

    EXPECT_EQ(emptyContent(EmptyState::nothingMatches, 7).message, "7 files are hidden by the size or type filter.");
    EXPECT_EQ(emptyContent(EmptyState::nothingMatches, 1).message, "1 files are hidden by the size or type filter.");
    EXPECT_EQ(emptyContent(EmptyState::nothingMatches, 1).actionTitle, QString("Show all"));
    const EmptyStateContent idle = emptyContent(EmptyState::notScanned, 0);
    EXPECT_EQ(idle.title, "Not scanned yet");
    EXPECT_EQ(idle.actionTitle, QString("Scan now"));
    // Only one folder name is looked for, so the rest of the sentence can change without breaking
    // the test.
    EXPECT_TRUE(idle.message.contains("Videos"));
    const EmptyStateContent none = emptyContent(EmptyState::nothingFound, 0);
    EXPECT_EQ(none.title, "No large files found");
    EXPECT_EQ(none.actionTitle, QString("Rescan"));
    EXPECT_EQ(none.tint, KVColor::safe);
}

TEST(LargeFilesRulesTest, RowSubtitleAndAccessibilityLabel)
{
    struct Case {
        LargeFile file;
        QString subtitle;
    };
    // A part with no value disappears together with its separator: without a date y.bin shows only
    // its folder, and the kind "other" adds no label. The last case guards the home prefix:
    // "/home/ann2" starts with the same letters as "/home/ann" but is another folder, so it is not
    // shortened.
    const Case cases[] = {
        {file("/home/ann/Videos/Trips/Trip.mov", 4'200'000'000, LargeFileKind::video, now.addDays(-3)),
         QString::fromUtf8("~/Videos/Trips \u00B7 Modified 3 days ago \u00B7 Videos")},
        {file("/home/ann/Downloads/x.bin", 1, LargeFileKind::other, now),
         QString::fromUtf8("~/Downloads \u00B7 Modified today")},
        {file("/home/ann/Documents/y.bin", 1), "~/Documents"},
        {file("/home/ann/z.iso", 1, LargeFileKind::diskImage), QString::fromUtf8("~ \u00B7 Disk Images")},
        {file("/home/ann2/z.zip", 1, LargeFileKind::archive), QString::fromUtf8("/home/ann2 \u00B7 Archives")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowSubtitle(c.file, now, home), c.subtitle);
    // The label joins the name, the size and the row's subtitle with commas; 4,200,000,000 bytes
    // read as 4.2 GB.
    EXPECT_EQ(rowAccessibilityLabel(cases[0].file, now, home),
              QString::fromUtf8("Trip.mov, 4.2 GB, ~/Videos/Trips \u00B7 Modified 3 days ago \u00B7 Videos"));
    EXPECT_EQ(rowSizeText(file("/a", 0)), "0 B");
}

} // namespace
