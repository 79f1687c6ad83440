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
        std::unique_lock lock(m_mutex);
        m_queue.push_back(std::move(step));
        const int mine = ++m_sent;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_done >= mine; });
    }

    // Worker side: the next step, or none when a stop is requested first
    // (only when `honourStop`).
    std::optional<Step> next(std::stop_token stop, bool honourStop)
    {
        std::unique_lock lock(m_mutex);
        const auto ready = [this] { return !m_queue.empty(); };
        if (honourStop) {
            if (!m_changed.wait(lock, stop, ready))
                return std::nullopt;
        } else {
            m_changed.wait(lock, ready);
        }
        Step step = std::move(m_queue.front());
        m_queue.pop_front();
        return step;
    }

    void markDone()
    {
        std::lock_guard lock(m_mutex);
        ++m_done;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Step> m_queue;
    int m_sent = 0;
    int m_done = 0;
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

    explicit SteppedScan(bool honoursStop = true) : m_honoursStop(honoursStop) {}

    ScanResult scan(const ScanProgressCallback& progress, std::stop_token stop) const override
    {
        while (true) {
            std::optional<Step> step = m_steps.next(stop, m_honoursStop);
            if (!step)
                throw ScanCancelled();
            if (auto* report = std::get_if<Report>(&*step)) {
                progress(report->progress);
                m_steps.markDone();
            } else if (auto* finish = std::get_if<Finish>(&*step)) {
                m_steps.markDone();
                return finish->result;
            } else {
                m_steps.markDone();
                throw std::runtime_error("scan failed");
            }
        }
    }

    void report(ScanProgress progress) { m_steps.send(Report{std::move(progress)}); }
    void finish(ScanResult result) { m_steps.send(Finish{std::move(result)}); }
    void fail() { m_steps.send(Fail{}); }

private:
    bool m_honoursStop;
    mutable StepChannel<Step> m_steps;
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
            std::lock_guard lock(m_mutex);
            m_calls.push_back(call);
            m_changed.notify_all();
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
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_calls.size() > index; });
        return *m_calls[index];
    }
    size_t callCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls.size();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable std::vector<std::shared_ptr<Call>> m_calls;
};

// A volume whose figures the test sets; counts its readings.
class SettableDiskSpace final : public DiskSpaceServiceProtocol {
public:
    DiskSpaceInfo getDiskSpace() const override
    {
        ++m_reads;
        return DiskSpaceInfo{m_free.load(), m_total.load(), QStringLiteral("Data")};
    }
    void set(qint64 freeBytes, qint64 totalBytes = 1'000'000'000'000)
    {
        m_free = freeBytes;
        m_total = totalBytes;
    }
    int reads() const { return m_reads.load(); }

private:
    std::atomic<qint64> m_free{400'000'000'000};
    std::atomic<qint64> m_total{1'000'000'000'000};
    mutable std::atomic<int> m_reads{0};
};
