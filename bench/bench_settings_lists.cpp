// The settings window's lists against stored content of any length: the
// history (a stored history of 100 or 100,000 events, about 10.9 MB at
// 100,000) and the exclusions (40, 10,000 or 100,000 rules). The stores read
// the stored values as the program does at launch, the window is built and
// shown offscreen at its fixed size on the pane of the list, and every posted
// event is handled after each step, as the event loop would before the next
// frame.
//
//  - open: the stores read from the preferences, the settings window built
//    and shown on the list's pane;
//  - free-space reading: a new reading reaches the history store while the
//    History pane is shown (the system monitor's refresh every minute);
//  - add: one exclusion added while the Exclusions pane is shown;
//  - scroll: the exclusions list scrolled from its top to its end and back;
//  - launch read: the preferences file of a 100,000-event history read from
//    disk and the history store built from it.
//
// Targets: open < 1 s at every size (the history is read as its newest 100
// events, the exclusions list makes only the rows in reach); a free-space
// reading < 16 ms; a scroll < 100 ms at 100,000 rules; an added exclusion
// < 100 ms at 10,000 rules (at 100,000 the store's encoding of the whole
// list for saving, about 0.6 s, is most of it); the launch read < 1 s.

#include "engine/stores/AppSettings.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/JsonFilePreferences.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"
#include "settings/ExclusionsSettingsPane.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "WidgetBenchmarks.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

const ManualClock fixedClock(QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc()));

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A stored history of `count` events, newest first, with 36 readings.
QByteArray storedHistory(int count)
{
    QJsonArray events;
    for (int i = 0; i < count; ++i) {
        events.append(CleanupEvent{fixedClock.now().addSecs(-60 * i),
                                   1'000'000 + i,
                                   1 + i % 40,
                                   {QStringLiteral("Old Installers"), QStringLiteral("Heavy Files")}}
                          .toJson());
    }
    QJsonArray snapshots;
    for (int i = 0; i < 36; ++i)
        snapshots.append(StorageSnapshot{fixedClock.now().addSecs(-600 * (36 - i)), 50'000'000'000 + i}.toJson());
    return QJsonDocument(QJsonObject{{"totalReclaimedBytes", qint64(count) * 1'000'000},
                                     {"storageSnapshots", snapshots},
                                     {"events", events},
                                     {"lastScanDate", 800'000'000.0},
                                     {"lastCleanableBytes", 123'456'789}})
        .toJson(QJsonDocument::Compact);
}

// `count` exclusion rules of every kind, newest first.
QByteArray storedExclusions(int count)
{
    QJsonArray rules;
    for (int i = 0; i < count; ++i) {
        const ExclusionRule::Kind kind = i % 3 == 0   ? ExclusionRule::Kind::folder
                                         : i % 3 == 1 ? ExclusionRule::Kind::file
                                                      : ExclusionRule::Kind::fileExtension;
        const QString value = kind == ExclusionRule::Kind::fileExtension
                                  ? QStringLiteral("ext%1").arg(i)
                                  : QStringLiteral("/home/ann/Documents/Projects/folder %1/file %1.bin").arg(i);
        rules.append(ExclusionRule(QUuid::createUuid(), kind, value, fixedClock.now().addDays(-(i % 400))).toJson());
    }
    return QJsonDocument(rules).toJson(QJsonDocument::Compact);
}

// The stores the program builds at launch, read from `preferences`.
struct Stores {
    explicit Stores(Preferences& preferences) : settings(preferences), exclusions(preferences), history(preferences) {}
    AppSettings settings;
    ExclusionStore exclusions;
    CleanupHistoryStore history;
};

// The stores read from `preferences` and the settings window shown on `pane`.
struct OpenSettings {
    OpenSettings(Preferences& preferences, SettingsTab::Pane pane)
        : stores(preferences), window(stores.settings, stores.exclusions, stores.history, AppConfiguration(),
                                      fixedClock, FilePath("/home/ann"))
    {
        window.present(pane);
        settle();
    }
    Stores stores;
    SettingsWindow window;
};

void BM_Settings_OpenWithStoredHistory(benchmark::State& state)
{
    MemoryPreferences preferences;
    preferences.setData(CleanupHistoryStore::storageKey, storedHistory(int(state.range(0))));
    const QByteArray stored = *preferences.data(CleanupHistoryStore::storageKey);
    for (auto _ : state) {
        preferences.setData(CleanupHistoryStore::storageKey, stored);
        const OpenSettings open(preferences, SettingsTab::Pane::history);
        benchmark::DoNotOptimize(open.stores.history.events().size());
        state.PauseTiming();
        state.counters["events kept"] = double(open.stores.history.events().size());
        state.ResumeTiming();
    }
    state.counters["stored MB"] = double(stored.size()) / 1e6;
}

void BM_Settings_OpenWithExclusions(benchmark::State& state)
{
    MemoryPreferences preferences;
    preferences.setData(ExclusionStore::key, storedExclusions(int(state.range(0))));
    for (auto _ : state) {
        const OpenSettings open(preferences, SettingsTab::Pane::exclusions);
        benchmark::DoNotOptimize(open.stores.exclusions.rules().size());
    }
}

void BM_Settings_FreeSpaceReadingWithHistoryShown(benchmark::State& state)
{
    MemoryPreferences preferences;
    preferences.setData(CleanupHistoryStore::storageKey, storedHistory(int(state.range(0))));
    OpenSettings open(preferences, SettingsTab::Pane::history);
    QDateTime at = fixedClock.now();
    for (auto _ : state) {
        at = at.addSecs(600);
        open.stores.history.recordStorageSnapshot(40'000'000'000, at);
        settle();
    }
}

void BM_Settings_AddExclusionWhileShown(benchmark::State& state)
{
    MemoryPreferences preferences;
    preferences.setData(ExclusionStore::key, storedExclusions(int(state.range(0))));
    OpenSettings open(preferences, SettingsTab::Pane::exclusions);
    int added = 0;
    for (auto _ : state) {
        open.stores.exclusions.add(
            ExclusionRule::fileExtension(QStringLiteral("new%1").arg(++added), fixedClock.now()));
        settle();
    }
}

void BM_Settings_ScrollExclusionsToTheEndAndBack(benchmark::State& state)
{
    MemoryPreferences preferences;
    preferences.setData(ExclusionStore::key, storedExclusions(int(state.range(0))));
    OpenSettings open(preferences, SettingsTab::Pane::exclusions);
    QScrollBar* bar = open.window.view()->exclusionsPane()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        settle();
        open.window.view()->exclusionsPane()->viewport()->repaint();
        bar->setValue(0);
        settle();
        open.window.view()->exclusionsPane()->viewport()->repaint();
    }
}

void BM_Preferences_LaunchReadOfAStoredHistory(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kuvro.json"));
    {
        MemoryPreferences values;
        values.setData(CleanupHistoryStore::storageKey, storedHistory(int(state.range(0))));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(JsonFilePreferences::encode(values.values())) < 0) {
            state.SkipWithError("could not write the preferences file");
            return;
        }
    }
    const QByteArray original = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    for (auto _ : state) {
        state.PauseTiming();
        // The store writes a cut history back: start each run from the long one.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(original) != original.size()) {
            state.SkipWithError("could not restore the preferences file");
            return;
        }
        out.close();
        state.ResumeTiming();
        JsonFilePreferences preferences(file, {60'000, {}});
        const CleanupHistoryStore history(preferences);
        benchmark::DoNotOptimize(history.events().size());
        state.PauseTiming();
        preferences.flush();
        state.ResumeTiming();
    }
    state.counters["file MB"] = double(original.size()) / 1e6;
}

BENCHMARK(BM_Settings_OpenWithStoredHistory)->Arg(100)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_OpenWithExclusions)
    ->Arg(40)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_FreeSpaceReadingWithHistoryShown)->Arg(100)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_AddExclusionWhileShown)
    ->Arg(40)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Settings_ScrollExclusionsToTheEndAndBack)
    ->Arg(40)
    ->Arg(100'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preferences_LaunchReadOfAStoredHistory)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
