#pragma once

#include <exception>
#include <stop_token>

// Thrown by a scan and its rules when a stop was requested at one of their
// cancellation checks. It is the only error a scan ends with.
class ScanCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "scan cancelled"; }

    // Throws when a stop has been requested through `stop`.
    static void check(const std::stop_token& stop)
    {
        if (stop.stop_requested())
            throw ScanCancelled();
    }
};
