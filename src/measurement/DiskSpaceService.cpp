/*
 * Copies a fresh capacity reading into DiskSpaceInfo by position: free, total, name.
 */
#include "DiskSpaceService.h"

#include "platform/VolumeCapacity.h"

DiskSpaceInfo DiskSpaceService::getDiskSpace() const
{
    const VolumeCapacity capacity = VolumeCapacity::of(targetURL_);
    return {capacity.freeBytes, capacity.totalBytes, capacity.volumeName};
}
