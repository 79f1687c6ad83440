/*
 * Sums the read and write bytes of the physical disks. read() relists the disk folder when the
 * list is missing or too old, then reads each kept file and adds up what parses. A file that comes
 * back empty clears the listing time, which makes the next read() rebuild the list.
 */
#include "platform/DiskStatFiles.h"

#include "platform/ProcSystemCounters.h"

#include <climits>
#include <dirent.h>
#include <unistd.h>

DiskStatFiles::DiskStatFiles(FilePath root, std::chrono::seconds relistInterval)
    : blockFolder(root.appending("sys/block")), interval(relistInterval)
{
}

void DiskStatFiles::list(Clock::time_point now)
{
    disks.clear();
    // Set before the folder is opened, so a folder that cannot be opened is also left alone until
    // the interval has passed.
    listedAt = now;
    ++listings_;
    DIR* folder = ::opendir(blockFolder.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const FilePath disk = blockFolder.appending(entry->d_name);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(disk.c_str(), target, sizeof target);
        // readlink() does not end the target with a null byte, so its length is passed along.
        if (length <= 0 || !ProcSystemCounters::isPhysicalDiskLink(QByteArrayView(target, length)))
            continue;
        disks.push_back(std::make_unique<KernelFile>(disk.appending("stat")));
    }
    ::closedir(folder);
}

std::optional<DiskByteCounters> DiskStatFiles::read(Clock::time_point now)
{
    if (!listedAt || now - *listedAt >= interval)
        list(now);
    DiskByteCounters total;
    bool anyDisk = false;
    bool lostDisk = false;
    for (const std::unique_ptr<KernelFile>& disk : disks) {
        const QByteArray text = disk->read();
        if (text.isEmpty()) {
            lostDisk = true;
            continue;
        }
        if (const auto counters = ProcSystemCounters::parseDiskStat(text)) {
            total.readBytes += counters->readBytes;
            total.writeBytes += counters->writeBytes;
            anyDisk = true;
        }
    }
    // A disk that went away is dropped at the next reading.
    if (lostDisk)
        listedAt.reset();
    return anyDisk ? std::optional(total) : std::nullopt;
}
