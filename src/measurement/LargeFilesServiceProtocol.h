#pragma once

#include "measurement/LargeFilesProgress.h"
#include "measurement/LargeFilesResult.h"

#include <functional>
#include <optional>
#include <stop_token>

// Finds the large files of a fixed list of folders. The scan is a plain
// synchronous function for a worker thread; it holds no state between calls.
class LargeFilesServiceProtocol {
public:
    // Called on the scanning thread, once per report, in order.
    using Progress = std::function<void(const LargeFilesProgress&)>;

    virtual ~LargeFilesServiceProtocol() = default;

    // The files found; absent when `stop` was requested before the scan ended.
    virtual std::optional<LargeFilesResult> scan(const Progress& progress, std::stop_token stop) const = 0;
};
