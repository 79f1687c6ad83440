#pragma once

#include "engine/models/DiskSpaceInfo.h"

// Reads the size and free space of one volume, afresh at every call. Never
// fails: a volume that cannot be read reports zeros. Callable from any thread.
class DiskSpaceServiceProtocol {
public:
    virtual ~DiskSpaceServiceProtocol() = default;
    virtual DiskSpaceInfo getDiskSpace() const = 0;
};
