#pragma once

#include "engine/models/DiskSpaceServiceProtocol.h"
#include "platform/FilePath.h"

// Reads the volume that holds `targetURL` (the composition root passes "/").
// Keeps no state: every call asks the file system afresh.
class DiskSpaceService final : public DiskSpaceServiceProtocol {
public:
    explicit DiskSpaceService(FilePath targetURL) : targetURL_(std::move(targetURL)) {}

    const FilePath& targetURL() const { return targetURL_; }
    DiskSpaceInfo getDiskSpace() const override;

private:
    FilePath targetURL_;
};
