#pragma once

#include "engine/clean/CleanerServiceProtocol.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanServiceProtocol.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

// Fake scan and clean-up services that a test drives one step at a time from
// the main thread: each step is handed to the worker, and the test goes on
// only once the worker has carried it out (a report handed to the callback,
// a result returned). What the worker posts then waits in the event queue
// until the test lets the event loop run, so a test can order late reports
// exactly.
template <typename Step>
class StepChannel {
public:
    // Test side: hands `step` over and waits until the worker has done it.
    void send(Step step)
    {
        std::unique_lock lock(mutex);
        queue.push_back(std::move(step));
        const int mine = ++sent;
        changed.notify_all();
        changed.wait(lock, [&] { return done >= mine; });
    }

    // Worker side: the next step, or none when a stop is requested first
    // (only when `honourStop`).
    std::optional<Step> next(std::stop_token stop, bool honourStop)
    {
        std::unique_lock lock(mutex);
        const auto ready = [this] { return !queue.empty(); };
        if (honourStop) {
            if (!changed.wait(lock, stop, ready))
                return std::nullopt;
        } else {
            changed.wait(lock, ready);
        }
        Step step = std::move(queue.front());
        queue.pop_front();
        return step;
    }

    void markDone()
    {
        std::lock_guard lock(mutex);
        ++done;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<Step> queue;
    int sent = 0;
    int done = 0;
};

// One scan: reports, then a result or a failure, as the test says. A stop
// request ends it with ScanCancelled unless it is told to ignore stops (to
// play a scan whose reports and result arrive after it was replaced).
class SteppedScan final : public ScanServiceProtocol {
public:
    struct Report {
        ScanProgress progress;
    };
    struct Finish {
        ScanResult result;
    };
    struct Fail {};
    using Step = std::variant<Report, Finish, Fail>;

    explicit SteppedScan(bool honoursStop = true) : stopsOnRequest(honoursStop) {}

    ScanResult scan(const ScanProgressCallback& progress, std::stop_token stop) const override
    {
        while (true) {
            std::optional<Step> step = stepChannel.next(stop, stopsOnRequest);
            if (!step)
                throw ScanCancelled();
            if (auto* report = std::get_if<Report>(&*step)) {
                progress(report->progress);
                stepChannel.markDone();
            } else if (auto* finish = std::get_if<Finish>(&*step)) {
                stepChannel.markDone();
                return finish->result;
            } else {
                stepChannel.markDone();
                throw std::runtime_error("scan failed");
            }
        }
    }

    void report(ScanProgress progress) { stepChannel.send(Report{std::move(progress)}); }
    void finish(ScanResult result) { stepChannel.send(Finish{std::move(result)}); }
    void fail() { stepChannel.send(Fail{}); }

private:
    bool stopsOnRequest;
    mutable StepChannel<Step> stepChannel;
};

// Hands out a new SteppedScan per call, as the settings would build a new
// service per scan; the test reaches each one by its index.
struct SteppedScanProvider {
    std::vector<std::shared_ptr<SteppedScan>> scans;
    bool nextIgnoresStop = false;

    std::shared_ptr<const ScanServiceProtocol> operator()()
    {
        scans.push_back(std::make_shared<SteppedScan>(!nextIgnoresStop));
        return scans.back();
    }
};

// The cleaner: every clean() call becomes a Call the test drives with item
// results (any result, also one for an item outside the plan) and an end.
class SteppedCleaner final : public CleanerServiceProtocol {
public:
    struct Item {
        ItemCleanupResult result;
    };
    struct Finish {
        CleanupSummary summary;
    };
    using Step = std::variant<Item, Finish>;

    struct Call {
        QList<CleanItem> items;
        StepChannel<Step> steps;

        void item(ItemCleanupResult result) { steps.send(Item{std::move(result)}); }
        void finish(CleanupSummary summary) { steps.send(Finish{std::move(summary)}); }
    };

    CleanupSummary clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol&,
                         const ProgressCallback& progress) const override
    {
        auto call = std::make_shared<Call>();
        call->items = items;
        {
            std::lock_guard lock(mutex);
            calls.push_back(call);
            changed.notify_all();
        }
        qsizetype handled = 0;
        while (true) {
            Step step = *call->steps.next({}, false);
            if (auto* item = std::get_if<Item>(&step)) {
                if (progress)
                    progress(item->result, ++handled, items.size());
                call->steps.markDone();
            } else {
                call->steps.markDone();
                return std::get<Finish>(step).summary;
            }
        }
    }

    // The `index`th clean() call, once it has begun.
    Call& call(size_t index)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return calls.size() > index; });
        return *calls[index];
    }
    size_t callCount() const
    {
        std::lock_guard lock(mutex);
        return calls.size();
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable std::vector<std::shared_ptr<Call>> calls;
};

// A volume whose figures the test sets; counts its readings.
class SettableDiskSpace final : public DiskSpaceServiceProtocol {
public:
    DiskSpaceInfo getDiskSpace() const override
    {
        ++readCount;
        return DiskSpaceInfo{free.load(), total.load(), QStringLiteral("Data")};
    }
    void set(qint64 freeBytes, qint64 totalBytes = 1'000'000'000'000)
    {
        free = freeBytes;
        total = totalBytes;
    }
    int reads() const { return readCount.load(); }

private:
    std::atomic<qint64> free{400'000'000'000};
    std::atomic<qint64> total{1'000'000'000'000};
    mutable std::atomic<int> readCount{0};
};
