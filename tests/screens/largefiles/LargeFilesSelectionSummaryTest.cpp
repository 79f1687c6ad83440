// The Large Files selection figures kept per change, against a full recount.
#include "screens/largefiles/LargeFilesRules.h"
#include "screens/largefiles/LargeFilesSelectionSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// A summary that updates its figures from each change is compared with rules that count everything
// again. A small store stands between test and summary: a tick asks the summary for the next
// selection, the store keeps it, and push hands list and selection back. Scripted steps run
// through that loop, with checks after each one. Other tests watch the counter of full passes, and
// check that figures worked out ahead, or an index offered from outside, are used only with the
// list they belong to.
constexpr qint64 huge = std::numeric_limits<qint64>::max() - 10;

LargeFile file(const char* path, qint64 size)
{
    return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, LargeFileKind::other);
}

// The store as the root view drives it: it keeps the list and the selection
// and passes both back after every change.
struct Store {
    QList<LargeFile> files;
    QSet<FilePath> selection;
    LargeFilesSelectionSummary summary;

    // The figures follow the store only through this call, so every change to the files or the
    // selection has to end with it.
    void push() { summary.setInputs(files, selection); }
    // A tick asked for and stored.
    void tick(const char* path)
    {
        selection = summary.toggled(FilePath(path));
        push();
    }
    // Both changes are made before the single push, so the summary never sees a removed file that
    // is still ticked. A path listed twice loses both entries, and one that is not ticked is
    // simply skipped in the set.
    void remove(const QList<const char*>& paths)
    {
        for (const char* path : paths) {
            files.removeIf([&](const LargeFile& f) { return f.id_ == FilePath(path); });
            selection.remove(FilePath(path));
        }
        push();
    }
};

using Step = std::function<void(Store&)>;

// The steps build on each other and run in order on a store of their own.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

Step tick(const char* path)
{
    // The step keeps only the pointer, so the text has to outlive it. String literals do; the data
    // of a temporary QByteArray would not.
    return [path](Store& store) { store.tick(path); };
}

// A tick asked for that the store does not take: it passes its old values again.
Step tickRefused(const char* path)
{
    return [path](Store& store) {
        // The returned selection is dropped on purpose. Figures the summary prepared for it must
        // not show up when the old selection comes back.
        store.summary.toggled(FilePath(path));
        store.push();
    };
}

Step set(QList<const char*> paths)
{
    // The whole selection is replaced without asking the summary first, so it has to work out the
    // difference from the push alone.
    return [paths](Store& store) {
        QSet<FilePath> next;
        for (const char* path : paths)
            next.insert(FilePath(path));
        store.selection = next;
        store.push();
    };
}

Step selectAll()
{
    // Adds to the selection and does not replace it, so a ticked path that is not listed stays
    // ticked.
    return [](Store& store) {
        for (const LargeFile& f : store.files)
            store.selection.insert(f.id_);
        store.push();
    };
}

Step deselectAll()
{
    return [](Store& store) {
        store.selection.clear();
        store.push();
    };
}

Step remove(QList<const char*> paths)
{
    return [paths](Store& store) { store.remove(paths); };
}

Step rescan(QList<LargeFile> files)
{
    // The list is captured by value, so the step does not depend on the caller's list still being
    // there.
    return [files](Store& store) {
        store.files = files;
        store.selection.clear();
        store.push();
    };
}

// The same values again as new copies that share nothing with the old ones.
Step copies()
{
    return [](Store& store) {
        // A plain assignment would share storage between the Qt containers. Building from a range
        // makes new storage, so the summary can find them equal only by comparing the values.
        store.files = QList<LargeFile>(store.files.begin(), store.files.end());
        store.selection = QSet<FilePath>(store.selection.begin(), store.selection.end());
        store.push();
    };
}

// Each size is larger than all the smaller ones together (1, 700, 3,000, 5,000), so no two
// selections have the same sum and a wrong file always shows in the bytes.
const QList<LargeFile> listed = {file("/a/one", 5'000), file("/a/two", 3'000), file("/a/three", 700),
                                 file("/a/four", 1)};

TEST(LargeFilesSelectionSummaryTest, FiguresAfterEveryChangeEqualAFullRecount)
{
    // One path stands in the list twice with 40 bytes each, so ticking it weighs 80 while it
    // counts as one selected path.
    const QList<LargeFile> twice = {file("/b/dup", 40), file("/b/x", 2), file("/b/dup", 40)};
    // With the first two ticked the true sum is past the range and is held at the maximum. Taking
    // the first off again with the small one ticked must give huge + 7, and then 7. Subtracting
    // from the held maximum would give wrong figures.
    const QList<LargeFile> big = {file("/c/huge", huge), file("/c/more", huge), file("/c/small", 7)};
    const Case cases[] = {
        {"one tick, then off again", {tick("/a/two"), tick("/a/two")}},
        {"ticks in turn", {tick("/a/one"), tick("/a/three"), tick("/a/four"), tick("/a/one"), tick("/a/two")}},
        {"a refused tick changes nothing", {tick("/a/one"), tickRefused("/a/two"), tickRefused("/a/one")}},
        {"a path that is not listed counts but weighs nothing", {tick("/gone"), tick("/a/one"), tick("/gone")}},
        {"select all, one off, deselect all", {selectAll(), tick("/a/three"), deselectAll(), tick("/a/four")}},
        {"the store's own selection", {tick("/a/one"), set({"/a/two", "/a/four", "/elsewhere"}), tick("/a/two")}},
        {"removed files leave the list and the selection",
         {tick("/a/one"), tick("/a/two"), remove({"/a/one", "/a/three"}), tick("/a/four"), tick("/a/two")}},
        {"a new scan", {selectAll(), rescan(twice), tick("/b/dup"), tick("/b/x")}},
        {"a path listed twice weighs twice", {rescan(twice), tick("/b/dup"), selectAll(), tick("/b/dup")}},
        {"every file ticked one by one, then one off",
         {rescan(twice), tick("/b/x"), tick("/b/dup"), tick("/b/dup"), tick("/b/dup")}},
        {"the store changes a few paths at a time",
         {set({"/a/two"}), set({"/a/one"}), set({"/elsewhere"}), tick("/a/three"), set({"/a/three", "/a/four"})}},
        {"the store changes a path listed twice",
         {rescan(twice), set({"/b/dup"}), set({"/b/x"}), set({"/b/dup"}), set({})}},
        {"as many paths ticked as listed, one of them not listed",
         {set({"/a/one", "/a/two", "/a/three", "/elsewhere"}), tick("/a/four"), tick("/elsewhere")}},
        {"nothing listed", {rescan({}), tick("/gone")}},
        {"equal values that share nothing", {tick("/a/one"), copies(), tick("/a/two"), copies(), tick("/a/one")}},
        {"sums past the range are held and come back exactly",
         {rescan(big), tick("/c/huge"), tick("/c/more"), tick("/c/small"), tick("/c/huge"), tick("/c/more")}},
    };
    for (const Case& c : cases) {
        Store store;
        store.files = listed;
        // The list is pushed before the first step, so that step already acts on a filled summary.
        store.push();
        int index = 0;
        for (const Step& step : c.steps) {
            step(store);
            ++index;
            // The figures are compared after every step and not just at the end, so an error that
            // a later step would cancel out is still caught.
            const LargeFilesSelectionSummary& summary = store.summary;
            const std::string where = std::string(c.name) + ", step " + std::to_string(index);
            EXPECT_EQ(summary.selection(), store.selection) << where;
            // Counts ticked paths, listed or not, while the bytes below cover listed files only.
            EXPECT_EQ(summary.selectedCount(), store.selection.size()) << where;
            EXPECT_EQ(summary.selectedBytes(),
                      LargeFilesRules::totalBytes(LargeFilesRules::selectedFiles(store.files, store.selection)))
                << where;
            EXPECT_EQ(summary.totalBytes(), LargeFilesRules::totalBytes(store.files)) << where;
            // An empty list is never wholly ticked. The number of ticked paths cannot decide this:
            // four paths with one not listed cover three of four files, while in the list with the
            // double entry two paths cover all three.
            EXPECT_EQ(summary.isWholeListTicked(),
                      !store.files.isEmpty()
                          && LargeFilesRules::selectedFiles(store.files, store.selection).size() == store.files.size())
                << where;
        }
    }
}

TEST(LargeFilesSelectionSummaryTest, TicksAndSmallChangesNeverGoOverTheListAgain)
{
    Store store;
    for (int i = 0; i < 1000; ++i)
        store.files << file(QByteArray("/d/f" + QByteArray::number(i)).constData(), 1'000 + i);
    store.push();
    // Later counts are compared with this one, so the test does not fix how many passes the first
    // push may take.
    const int afterList = store.summary.fullCounts();
    // The first tick learns the sizes by path once; later ticks, unticks, an
    // empty selection and the same values again cost no pass.
    store.tick("/d/f1");
    const int afterFirstTick = store.summary.fullCounts();
    EXPECT_EQ(afterFirstTick, afterList + 1);
    // Fifty paths are toggled four times each, so all of them end as they began and f1 is the one
    // still ticked.
    for (int i = 0; i < 200; ++i)
        store.tick(QByteArray("/d/f" + QByteArray::number(i % 50)).constData());
    store.push();
    store.selection.clear();
    store.push();
    store.tick("/d/f7");
    EXPECT_EQ(store.summary.fullCounts(), afterFirstTick);
    // Only f7 is ticked after the selection was cleared: 1,000 + 7 bytes.
    EXPECT_EQ(store.summary.selectedBytes(), 1'007);
    // A selection the store made itself that differs by a few paths is
    // counted by those paths.
    store.selection = {FilePath("/d/f7"), FilePath("/d/f9"), FilePath("/elsewhere")};
    store.push();
    store.selection.remove(FilePath("/d/f7"));
    store.push();
    EXPECT_EQ(store.summary.fullCounts(), afterFirstTick);
    // With f7 gone, f9 is the one listed file still ticked: 1,000 + 9 bytes.
    EXPECT_EQ(store.summary.selectedBytes(), 1'009);
}

TEST(LargeFilesSelectionSummaryTest, AskedTickShowsOnlyOnceTheStorePassesItBack)
{
    LargeFilesSelectionSummary summary;
    summary.setInputs(listed, {});
    // Asking returns the next selection and leaves the figures as they are; they move only when
    // setInputs brings that selection back.
    const QSet<FilePath> asked = summary.toggled(FilePath("/a/two"));
    EXPECT_EQ(asked, QSet<FilePath>{FilePath("/a/two")});
    EXPECT_EQ(summary.selectedCount(), 0);
    EXPECT_EQ(summary.selectedBytes(), 0);
    summary.setInputs(listed, asked);
    EXPECT_EQ(summary.selectedCount(), 1);
    EXPECT_EQ(summary.selectedBytes(), 3'000);
    // Over a list that changed meanwhile, the asked figures are not taken.
    const QSet<FilePath> again = summary.toggled(FilePath("/a/one"));
    const QList<LargeFile> shorter = {file("/a/two", 3'000), file("/a/three", 700)};
    // For the old list the asked selection weighs 5,000 + 3,000 bytes. In the shorter one /a/one
    // is missing, so only the 3,000 of /a/two count, although both paths are still selected.
    summary.setInputs(shorter, again);
    EXPECT_EQ(summary.selectedCount(), 2);
    EXPECT_EQ(summary.selectedBytes(), 3'000);
    EXPECT_EQ(summary.totalBytes(), 3'700);
}

} // namespace

// An index of the paths made elsewhere (the list's) spares the first tick its
// pass over the list, and is taken only for the very list the summary holds.
TEST(LargeFilesSelectionSummaryTest, OfferedPathIndexIsTakenForItsOwnListOnly)
{
    const QList<LargeFile> twice = {file("/b/dup", 40), file("/b/x", 2), file("/b/dup", 40)};
    // The inner function holds a reference to the list, so the list must live as long as the
    // function is used. The written return type hands out the path itself and avoids copying it on
    // each lookup.
    const auto pathAt = [](const QList<LargeFile>& files) {
        return [&files](qsizetype position) -> const FilePath& { return files.at(position).id_; };
    };
    for (const bool sameList : {true, false}) {
        Store store;
        store.files = twice;
        store.push();
        // Another list with the paths in other places: its index would weigh the wrong files.
        const QList<LargeFile> other = {file("/b/x", 2), file("/b/dup", 40), file("/b/y", 9)};
        // Both sides of the choice are named objects, so the reference binds to the store's own
        // list and not to a copy of it.
        const QList<LargeFile>& indexed = sameList ? store.files : other;
        store.summary.offerPathIndex(indexed,
                                     std::make_shared<const KeyBuckets<FilePath>>(indexed.size(), pathAt(indexed)));
        // Read after the offer, so the difference at the end covers the two ticks alone.
        const int before = store.summary.fullCounts();
        store.tick("/b/dup");
        // Both entries of the path count, 40 + 40. The other list has this path at position 1,
        // where the summary's own list holds the file of 2 bytes, so using the wrong index would
        // not give 80.
        EXPECT_EQ(store.summary.selectedBytes(), 80) << sameList;
        store.tick("/b/x");
        EXPECT_EQ(store.summary.selectedBytes(), 82) << sameList;
        EXPECT_EQ(store.summary.isWholeListTicked(), true) << sameList;
        // A refused index costs the one pass that the first tick needs to learn the sizes; the
        // second tick adds none in either round.
        EXPECT_EQ(store.summary.fullCounts(), sameList ? before : before + 1) << sameList;
    }
}
