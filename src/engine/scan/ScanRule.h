#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/RuleScanOutput.h"
#include "engine/models/ScanProgress.h"

#include <functional>
#include <stop_token>

// Receives each progress report, synchronously, on the thread running the scan.
using ScanProgressCallback = std::function<void(const ScanProgress&)>;

// One cleanup rule: it reads the disk and returns what it would offer. It
// never changes anything.
class ScanRule {
public:
    virtual ~ScanRule() = default;

    virtual CleanCategory category() const = 0;
    // Runs the rule, reporting through `progress` as it goes. Throws
    // ScanCancelled when `stop` is requested at one of its checks; any other
    // exception is a failure of the rule.
    virtual RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const = 0;
};
