#pragma once

#include "platform/FilePath.h"
#include "platform/PlatformError.h"
#include "platform/PosixFiles.h"

#include <QByteArray>

#include <functional>
#include <optional>

// Replaces a file as a whole, so that a reader (or the next launch, after a
// crash or a power cut) finds either the old file or the new one, never a
// part of one, and a write the disk refuses is known:
//
//  1. the content goes unbuffered into a new file beside the target
//     ("<name>.XXXXXX", of the permissions given: 0600 unless the caller
//     keeps an old file's), every byte's
//     write(2) checked, so a full disk is seen before anything is replaced;
//  2. the new file is synced (fsync) and closed, both checked;
//  3. a step of the caller's may run (keeping the old file under another
//     name), then the new file is renamed over the target;
//  4. the folder is synced, so the rename itself survives a crash; a
//     folder that will not sync is logged, and the write has landed.
//
// A step before the rename that fails leaves the old file as it was, removes the new one and
// answers the error: a POSIX error whose description names the step, the
// file and the reason. A file system that cannot sync at all (EINVAL) is
// taken as it is. The missing folders of the target are made (mode 0700).
class AtomicFileWriter {
public:
    // The calls made on the new file and on the folder; tests replace them to
    // make a disk fail part-way.
    struct FileOperations {
        // write(2): bytes taken, or -1 with errno set. Empty: ::write.
        PosixFiles::WriteCall write;
        // fsync(2): 0, or -1 with errno set. Empty: ::fsync.
        std::function<int(int fd)> sync;
    };

    // Runs once the new content is safely on disk, right before it replaces
    // the file; an error it answers stops the write there.
    using BeforeReplacing = std::function<std::optional<PlatformError>()>;

    AtomicFileWriter() = default;
    explicit AtomicFileWriter(FileOperations operations) : calls(std::move(operations)) {}

    // The name of a new file of write() for `path` ("<name>.XXXXXX"): what a
    // write cut short leaves behind.
    static bool isTemporaryName(QByteArrayView name, QByteArrayView fileName);

    // Puts `content` at `path`: nothing on success, else what failed.
    // The new file gets `permissions` (of 0777), always with owner read and write.
    std::optional<PlatformError> write(const FilePath& path, const QByteArray& content,
                                       const BeforeReplacing& beforeReplacing = {}, unsigned permissions = 0600) const;

private:
    int sync(int fd) const;

    FileOperations calls;
};
