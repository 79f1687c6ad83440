#pragma once

#include "platform/FilePath.h"
#include "platform/KernelFile.h"
#include "platform/SystemCountersSource.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The stat files of the machine's physical disks (the entries of
// <root>/sys/block whose link points at a device, not under
// devices/virtual/), kept open between readings. The folder is listed again
// only when `relistInterval` has passed since it was last listed, or when a
// disk's file can no longer be read (a disk removed), so a disk plugged in
// is counted within that interval.
class DiskStatFiles {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds defaultRelistInterval{60};

    explicit DiskStatFiles(FilePath root, std::chrono::seconds relistInterval = defaultRelistInterval);

    // The byte counters summed over every physical disk at `now`; nothing
    // when there is none, or none could be read.
    std::optional<DiskByteCounters> read(Clock::time_point now = Clock::now());

    // How many times the folder has been listed.
    int listings() const { return listings_; }

private:
    void list(Clock::time_point now);

    FilePath blockFolder;
    std::chrono::seconds interval;
    std::vector<std::unique_ptr<KernelFile>> disks;
    std::optional<Clock::time_point> listedAt;
    int listings_ = 0;
};
