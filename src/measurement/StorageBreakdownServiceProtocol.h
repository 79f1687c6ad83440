#pragma once

#include "measurement/StorageBreakdownMeasurement.h"
#include "measurement/StorageCategory.h"

#include <functional>
#include <optional>
#include <stop_token>

// Measures the storage categories. Implemented by StorageBreakdownService;
// the store holds it through this interface so tests can give it a fake.
class StorageBreakdownServiceProtocol {
public:
    // (category, bytes so far, done); called on the measuring threads, so it
    // must be safe to call from any thread. Calls never overlap and come in
    // the order they are made.
    using Progress = std::function<void(StorageCategory category, qint64 bytes, bool done)>;

    virtual ~StorageBreakdownServiceProtocol() = default;

    // Measures every category in order. Absent when `stop` was requested
    // before the end (the reports already made stand); every file-system
    // problem is counted or skipped instead of failing.
    virtual std::optional<StorageBreakdownMeasurement> measure(const Progress& progress,
                                                               std::stop_token stop) const = 0;
};
