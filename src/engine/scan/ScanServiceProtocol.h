#pragma once

#include "engine/models/ScanResult.h"
#include "engine/scan/ScanRule.h"

#include <stop_token>

// Runs one read-only cleanup scan.
class ScanServiceProtocol {
public:
    virtual ~ScanServiceProtocol() = default;

    // Runs the scan on the calling thread, calling `progress` there,
    // synchronously, once per report and in order. Throws ScanCancelled when
    // `stop` is requested at one of its checks; it throws nothing else.
    virtual ScanResult scan(const ScanProgressCallback& progress, std::stop_token stop) const = 0;
};
