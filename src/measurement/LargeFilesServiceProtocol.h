#pragma once

#include "measurement/LargeFilesProgress.h"
#include "measurement/LargeFilesResult.h"

#include <functional>
#include <optional>
#include <stop_token>

// Finds the large files of a fixed list of folders. The scan is a plain
// synchronous function for a background thread (it may use more threads of
// its own); it holds no state between calls.
class LargeFilesServiceProtocol {
public:
    // Called on one of the scanning threads, once per report, one report at
    // a time and in order.
    using Progress = std::function<void(const LargeFilesProgress&)>;

    virtual ~LargeFilesServiceProtocol() = default;

    // The files found; absent when `stop` was requested before the scan ended.
    virtual std::optional<LargeFilesResult> scan(const Progress& progress, std::stop_token stop) const = 0;
};
