/*
 * Exercises the store that starts scans in the background and publishes their phase, files and
 * selection on the main thread. A ScriptedService stands in for the real scan and plays one
 * prepared function per call, so a test decides what each scan reports, returns or waits for.
 * Reports and results reach the store only while the event loop runs; EventLoop::spinUntil()
 * drives it, usually until the store has no task left. ScanGate holds a scan and a test at chosen
 * points without running that loop, which makes the overlaps between scans, rescans and removals
 * repeatable.
 */
#include "measurement/LargeFilesStore.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"
#include "EventLoop.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <new>

namespace {

using ScriptedScan =
    std::function<std::optional<LargeFilesResult>(const LargeFilesServiceProtocol::Progress&, std::stop_token)>;

// Runs the scans it is given, one per call, in order.
class ScriptedService : public LargeFilesServiceProtocol {
public:
    explicit ScriptedService(std::vector<ScriptedScan> scans) : scriptedScans(std::move(scans)) {}

    std::optional<LargeFilesResult> scan(const Progress& progress, std::stop_token stop) const override
    {
        std::unique_lock lock(mutex);
        // The lock covers only the choice of the script. It is released before the script runs,
        // since a superseded scan may still be waiting while the next one starts. A call beyond
        // the prepared scripts throws from at(), so each test has to supply one script per scan it
        // expects.
        const ScriptedScan scan = scriptedScans.at(calls++);
        lock.unlock();
        return scan(progress, stop);
    }

private:
    mutable std::mutex mutex;
    std::vector<ScriptedScan> scriptedScans;
    mutable size_t calls = 0;
};

LargeFile file(const char* path, qint64 size)
{
    return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, LargeFileKind::other);
}

// Two different dates let a test tell from the ready phase which scan's result the store is
// showing.
const QDateTime firstDate(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC);
const QDateTime secondDate(QDate(2026, 2, 2), QTime(9, 0), Qt::UTC);

LargeFilesResult result(QList<LargeFile> files, qsizetype unreadable, QDateTime date)
{
    return LargeFilesResult{std::move(files), unreadable, std::move(date), 0.5};
}

ScriptedScan finding(LargeFilesResult found, QList<LargeFilesProgress> reports = {})
{
    // Result and reports are captured by value, as the script runs later and on another thread,
    // when the arguments of finding() are gone.
    return [found, reports](const LargeFilesServiceProtocol::Progress& progress, std::stop_token) {
        for (const LargeFilesProgress& report : reports)
            progress(report);
        return std::optional(found);
    };
}

struct PhaseRecorder {
    explicit PhaseRecorder(LargeFilesStore& store)
    {
        // The phase is read at the moment of the signal, so short-lived phases are recorded too.
        // The connection keeps a pointer to this recorder, which must therefore stay in place
        // while the store can still emit.
        QObject::connect(&store, &LargeFilesStore::phaseChanged, [this, &store] { phases.push_back(store.phase()); });
    }
    std::vector<LargeFilesStore::Phase> phases;
};

// Lets a test wait, without running the event loop, until a scan has reported.
struct ScanGate {
    std::mutex mutex;
    std::condition_variable_any changed;
    bool reached = false;

    // The gate opens once and stays open; there is no way to close it again. A test that needs two
    // meeting points uses two gates.
    void reach()
    {
        std::lock_guard lock(mutex);
        reached = true;
        changed.notify_all();
    }
    void waitUntilReached()
    {
        std::unique_lock lock(mutex);
        // The condition is checked before sleeping, so a reach() that came first is not missed,
        // and it is checked again after each wake-up, so a spurious one does not let the caller
        // through.
        changed.wait(lock, [this] { return reached; });
    }
};

using ScanningPhase = LargeFilesStore::Scanning;
using ReadyPhase = LargeFilesStore::Ready;
using IdlePhase = LargeFilesStore::Idle;

} // namespace

TEST(LargeFilesStore, ReportsThenResultEndReady)
{
    const LargeFilesProgress downloads{FilePath("/h/Downloads"), 0, 0};
    const LargeFilesProgress found{FilePath("/h/Downloads"), 1, 300};
    auto service = std::make_shared<ScriptedService>(std::vector<ScriptedScan>{
        finding(result({file("/h/Downloads/a", 300), file("/h/Downloads/b", 200)}, 2, firstDate), {downloads, found})});
    LargeFilesStore store(service, nullptr);
    PhaseRecorder recorder(store);
    EXPECT_EQ(store.phase(), LargeFilesStore::Phase(IdlePhase{}));
    EXPECT_EQ(store.totalBytes(), 0);

    store.scanIfNeeded();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    // Both reports appear as phases of their own before the ready phase, though they name the same
    // folder: a report is not merged with the one before it.
    const std::vector<LargeFilesStore::Phase> expected = {ScanningPhase{downloads}, ScanningPhase{found},
                                                          ReadyPhase{firstDate}};
    EXPECT_EQ(recorder.phases, expected);
    EXPECT_EQ(store.files().size(), 2);
    EXPECT_EQ(store.unreadableFolders(), 2);
    EXPECT_EQ(store.totalBytes(), 500);

    store.scanIfNeeded(); // ready: nothing to do
    // Checked without running the event loop, so a scan started by the call above would still show
    // as a task here.
    EXPECT_FALSE(store.hasTask());
}

TEST(LargeFilesStore, AScanWithoutReportsGoesStraightToReady)
{
    auto service = std::make_shared<ScriptedService>(std::vector<ScriptedScan>{finding(result({}, 0, firstDate))});
    LargeFilesStore store(service, nullptr);
    PhaseRecorder recorder(store);
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    // Exactly one change is expected: without a report there is no scanning phase to show, and an
    // empty result still counts as ready.
    const std::vector<LargeFilesStore::Phase> expected = {ReadyPhase{firstDate}};
    EXPECT_EQ(recorder.phases, expected);
}

TEST(LargeFilesStore, ASupersededScanChangesNothing)
{
    ScanGate reported;
    // The first scan reports, then waits for its stop and, ignoring it,
    // still returns a result of its own.
    const ScriptedScan stale = [&](const LargeFilesServiceProtocol::Progress& progress, std::stop_token stop) {
        progress(LargeFilesProgress{FilePath("/old"), 9, 900});
        reported.reach();
        std::mutex mutex;
        std::unique_lock lock(mutex);
        // The predicate never becomes true, so only a stop request ends this wait. The test can
        // finish only if the second rescan() asks the first scan to stop.
        std::condition_variable_any().wait(lock, stop, [] { return false; });
        return std::optional(result({file("/old/x", 900)}, 9, firstDate));
    };
    const LargeFilesProgress fresh{FilePath("/new"), 0, 0};
    auto service = std::make_shared<ScriptedService>(
        std::vector<ScriptedScan>{stale, finding(result({file("/new/y", 100)}, 0, secondDate), {fresh})});
    LargeFilesStore store(service, nullptr);
    PhaseRecorder recorder(store);

    store.rescan();
    // Waiting here does not run the event loop, so the report of "/old" is still queued when the
    // second scan begins. It also makes sure the first scan has taken the first script before the
    // second one asks for its own.
    reported.waitUntilReached(); // its report is posted, not yet applied
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));

    // Neither the queued report nor the late result of the first scan may show up, so no phase
    // mentions "/old" or the first date.
    const std::vector<LargeFilesStore::Phase> expected = {ScanningPhase{fresh}, ReadyPhase{secondDate}};
    EXPECT_EQ(recorder.phases, expected);
    ASSERT_EQ(store.files().size(), 1);
    EXPECT_EQ(store.files()[0].id_, FilePath("/new/y"));
    EXPECT_EQ(store.unreadableFolders(), 0);
}

TEST(LargeFilesStore, AScanStartedWhileAResultIsAppliedKeepsItsTask)
{
    ScanGate released;
    // The second scan holds until the test has looked at the store (or,
    // should the store wait for it on the main thread, until a limit passes).
    const ScriptedScan held = [&](const LargeFilesServiceProtocol::Progress&, std::stop_token) {
        std::unique_lock lock(released.mutex);
        // Waits on the gate's own members rather than through waitUntilReached(), because this
        // wait needs a time limit: if the store blocked the main thread on this scan,
        // released.reach() would never be called and the test would hang instead of failing.
        released.changed.wait_for(lock, std::chrono::seconds(10), [&] { return released.reached; });
        return std::optional(result({file("/h/new", 100)}, 0, secondDate));
    };
    auto service = std::make_shared<ScriptedService>(
        std::vector<ScriptedScan>{finding(result({file("/h/old", 300)}, 0, firstDate)), held});
    LargeFilesStore store(service, nullptr);
    bool rescanned = false;
    // An observer that starts the next scan as soon as the first one is shown.
    QObject::connect(&store, &LargeFilesStore::phaseChanged, [&] {
        if (!rescanned && store.phase() == LargeFilesStore::Phase(ReadyPhase{firstDate})) {
            // Set before rescan(), so that a phase change signalled during that call cannot start
            // yet another scan, for which there is no script.
            rescanned = true;
            store.rescan();
        }
    });
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return rescanned; }));
    // The second scan is still held, so its task must exist. It was started from within the signal
    // for the first result, and finishing that first scan must not clear the newer task.
    EXPECT_TRUE(store.hasTask());
    released.reach();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.phase(), LargeFilesStore::Phase(ReadyPhase{secondDate}));
    ASSERT_EQ(store.files().size(), 1);
    EXPECT_EQ(store.files()[0].id_, FilePath("/h/new"));
}

// A scan that fails, by giving no result or by throwing: the first one
// leaves the store idle; one after a result keeps that result's files.
TEST(LargeFilesStore, AFailedScanKeepsEarlierFiles)
{
    struct Case {
        const char* name;
        ScriptedScan fails;
    };
    const Case cases[] = {
        {"no result",
         [](const LargeFilesServiceProtocol::Progress&, std::stop_token) { return std::optional<LargeFilesResult>(); }},
        {"throws",
         [](const LargeFilesServiceProtocol::Progress&, std::stop_token) -> std::optional<LargeFilesResult> {
             throw std::bad_alloc();
         }},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        // The script runs failure, success, failure, so one store goes through both situations:
        // failing with nothing to show, and failing with files from an earlier scan.
        auto service = std::make_shared<ScriptedService>(
            std::vector<ScriptedScan>{c.fails, finding(result({file("/h/a", 300)}, 1, firstDate)), c.fails});
        LargeFilesStore store(service, nullptr, clock);
        store.rescan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); })) << c.name;
        EXPECT_EQ(store.phase(), LargeFilesStore::Phase(IdlePhase{})) << c.name;

        store.rescan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); })) << c.name;
        store.rescan();
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); })) << c.name;
        // After the last failure the phase is ready again, but dated by the store's clock and not
        // by firstDate, the date of the result it still shows. The manual clock is not advanced,
        // so now() returns the same time here as it did in the store.
        EXPECT_EQ(store.phase(), LargeFilesStore::Phase(ReadyPhase{clock.now()})) << c.name;
        EXPECT_EQ(store.files().size(), 1) << c.name;
        EXPECT_EQ(store.unreadableFolders(), 1) << c.name;
    }
}

TEST(LargeFilesStore, SelectionAndRemoval)
{
    const LargeFile a = file("/h/a", 300);
    const LargeFile b = file("/h/b", 200);
    const LargeFile c = file("/h/c", 100);
    auto service = std::make_shared<ScriptedService>(
        std::vector<ScriptedScan>{finding(result({a, b, c}, 0, firstDate)), finding(result({c}, 0, secondDate))});
    LargeFilesStore store(service, nullptr);
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));

    // Toggling b twice leaves it unselected, so a and c remain: 300 + 100 = 400. The path
    // "/h/gone" is in the selection but belongs to no listed file and adds no bytes.
    store.toggle(a);
    store.toggle(b);
    store.toggle(b);
    store.toggle(c);
    store.setSelection(store.selection() + QSet<FilePath>{FilePath("/h/gone")});
    EXPECT_EQ(store.selectedBytes(), 400);

    // Removal covers the list and the selection together, including "/h/gone", which was only
    // selected. "/h/never" is in neither and is ignored. What stays selected is c with its 100
    // bytes.
    store.remove({FilePath("/h/a"), FilePath("/h/gone"), FilePath("/h/never")});
    EXPECT_EQ(store.files(), QList<LargeFile>({b, c}));
    EXPECT_EQ(store.selection(), QSet<FilePath>({FilePath("/h/c")}));
    EXPECT_EQ(store.selectedBytes(), 100);
    EXPECT_EQ(store.phase(), LargeFilesStore::Phase(ReadyPhase{firstDate}));

    // A rescan empties the selection at once and keeps the files until its result.
    store.rescan();
    EXPECT_TRUE(store.selection().isEmpty());
    EXPECT_EQ(store.files(), QList<LargeFile>({b, c}));
    // The event loop has not run since rescan(), so nothing from the new scan has been applied and
    // the phase still carries the first date.
    EXPECT_EQ(store.phase(), LargeFilesStore::Phase(ReadyPhase{firstDate}));
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.files(), QList<LargeFile>({c}));
}

TEST(LargeFilesStore, LeavesOutWhatTheUserExcluded)
{
    // The last two names test where a rule ends: "exact.bin.old" begins like the excluded file and
    // "skipped.mov" like the excluded folder, yet neither is covered. "disk.ISO" is covered by the
    // rule for "iso", as case does not count.
    const QList<LargeFile> found = {file("/h/Movies/skip/film.mov", 900), file("/h/Downloads/disk.ISO", 800),
                                    file("/h/Downloads/exact.bin", 700), file("/h/Downloads/exact.bin.old", 600),
                                    file("/h/Movies/skipped.mov", 500)};
    auto service = std::make_shared<ScriptedService>(
        std::vector<ScriptedScan>{finding(result(found, 0, firstDate)), finding(result(found, 0, secondDate))});
    MemoryPreferences preferences;
    ExclusionStore exclusions(preferences);
    LargeFilesStore store(service, &exclusions);

    // No rules: the whole result.
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.files(), found);

    exclusions.add(ExclusionRule::folder(FilePath("/h/Movies/skip")));
    exclusions.add(ExclusionRule::fileExtension(QStringLiteral("iso")));
    exclusions.add(ExclusionRule::file(FilePath("/h/Downloads/exact.bin")));
    // A rule added after a scan changes nothing until the next result.
    EXPECT_EQ(store.files(), found);
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    EXPECT_EQ(store.files(), QList<LargeFile>({found[3], found[4]}));
}

TEST(LargeFilesStore, ARunningScanDoesNotBringBackAFileRemovedMeanwhile)
{
    const LargeFile a = file("/h/a", 300);
    const LargeFile b = file("/h/b", 200);
    const LargeFile c = file("/h/c", 100);
    ScanGate walking;
    ScanGate released;
    // The walk meets every file, then the move of one of them ends before
    // the walk's result arrives.
    const ScriptedScan slow = [&](const LargeFilesServiceProtocol::Progress&, std::stop_token) {
        // Announces that the scan is under way before it is held, so the removal in the test falls
        // between the start of the scan and its result.
        walking.reach();
        released.waitUntilReached();
        return std::optional(result({a, b, c}, 0, secondDate));
    };
    auto service = std::make_shared<ScriptedService>(std::vector<ScriptedScan>{
        finding(result({a, b}, 0, firstDate)), slow, finding(result({a, b, c}, 0, secondDate))});
    LargeFilesStore store(service, nullptr);
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));

    store.rescan();
    walking.waitUntilReached();
    store.remove({FilePath("/h/a")});
    EXPECT_EQ(store.files(), QList<LargeFile>({b}));
    released.reach();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    // The result still lists a, but the removal made during the scan wins. The rest is taken over
    // as usual, which is how c appears for the first time.
    EXPECT_EQ(store.files(), QList<LargeFile>({b, c}));
    EXPECT_EQ(store.phase(), LargeFilesStore::Phase(ReadyPhase{secondDate}));

    // A scan started after the removal lists what it finds (the file may be
    // back from the Trash).
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    // The removal applies only to the scan it overlapped. Were it remembered for longer, a
    // restored file could never be listed again.
    EXPECT_EQ(store.files(), QList<LargeFile>({a, b, c}));
}

TEST(LargeFilesStore, FilesThatLeftTheDiskGoWithEverythingInsideTheirFolders)
{
    const LargeFile cached = file("/h/.cache/big/blob.bin", 400);
    const LargeFile image = file("/h/Downloads/old.dmg", 300);
    const LargeFile near = file("/h/Downloads/old.dmg.part", 200);
    const LargeFile kept = file("/h/Movies/trip.mov", 100);
    auto service = std::make_shared<ScriptedService>(
        std::vector<ScriptedScan>{finding(result({cached, image, near, kept}, 0, firstDate))});
    LargeFilesStore store(service, nullptr);
    store.rescan();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !store.hasTask(); }));
    store.setSelection({cached.id_, image.id_, kept.id_});

    // One path is a folder above a listed file, the other is a listed file itself, and both kinds
    // have to match. Matching goes by whole path components: "old.dmg.part" merely starts with the
    // text "old.dmg" and stays.
    store.removeWithin(PathSet(QList<FilePath>{FilePath("/h/.cache/big"), image.id_}));

    EXPECT_EQ(store.files(), QList<LargeFile>({near, kept}));
    // Files that disappear leave the selection as well, so of the three selected only the trip
    // remains; the phase keeps its date because no new scan took place.
    EXPECT_EQ(store.selection(), QSet<FilePath>({kept.id_}));
    EXPECT_EQ(store.phase(), LargeFilesStore::Phase(ReadyPhase{firstDate}));
}
