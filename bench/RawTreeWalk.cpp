/*
 * Counts files, folders and allocated bytes below a root with several threads. Each worker takes a
 * folder from the shared stack, lists it without the lock, then puts the subfolders it found back.
 * The mutex guards the stack, the busy count and the grand totals; the walk ends when the stack is
 * empty and no worker is busy.
 */
#include "RawTreeWalk.h"

#include "platform/ListingRecords.h"

#include <QByteArray>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace RawTreeWalk {
namespace {

constexpr size_t bufferSize = 64 * 1024;

class Walk {
public:
    Walk(const FilePath& root, int threads) : threadCount(threads < 1 ? 1 : threads)
    {
        struct statx facts {};
        // If the root cannot be examined the stack stays empty, and run() returns zeros.
        if (::statx(AT_FDCWD, root.c_str(), 0, STATX_TYPE, &facts) == 0) {
            device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
            waiting.push_back(root.native());
        }
    }

    Totals run()
    {
        std::vector<std::thread> helpers;
        // Counts from 1 because the calling thread works too.
        for (int i = 1; i < threadCount; ++i)
            helpers.emplace_back([this] { work(); });
        work();
        for (std::thread& helper : helpers)
            helper.join();
        return grandTotals;
    }

private:
    void work()
    {
        std::unique_ptr<char[]> buffer(new char[bufferSize]);
        Totals mine;
        std::vector<QByteArray> found;
        for (;;) {
            QByteArray folder;
            {
                std::unique_lock lock(mutex);
                // An empty stack alone is not the end: a busy worker may still add folders.
                changed.wait(lock, [this] { return !waiting.empty() || busy == 0; });
                if (waiting.empty())
                    break;
                folder = std::move(waiting.back());
                waiting.pop_back();
                // Raised under the same lock as the pop; otherwise another worker could see an
                // empty stack with nobody busy and leave early.
                ++busy;
            }
            read(folder, buffer.get(), mine, found);
            {
                std::lock_guard lock(mutex);
                for (QByteArray& path : found)
                    waiting.push_back(std::move(path));
                --busy;
            }
            found.clear();
            // Wakes all the waiters, since several folders may have come in, or the walk may be
            // over and each must leave.
            changed.notify_all();
        }
        std::lock_guard lock(mutex);
        grandTotals.files += mine.files;
        grandTotals.folders += mine.folders;
        grandTotals.allocatedBytes += mine.allocatedBytes;
    }

    void read(const QByteArray& folder, char* buffer, Totals& totals, std::vector<QByteArray>& found) const
    {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A folder that cannot be opened is passed over and not counted.
        if (fd < 0)
            return;
        ++totals.folders;
        ListingRecords records(buffer, bufferSize);
        while (records.fill(fd) > 0) {
            while (const ListingRecords::Record* record = records.next()) {
                const char* name = record->name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                struct statx facts {};
                // Looked up relative to the open folder, which spares resolving the full path for
                // each entry.
                if (::statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BLOCKS, &facts) != 0)
                    continue;
                if (S_ISREG(facts.stx_mode)) {
                    ++totals.files;
                    // stx_blocks is in units of 512 bytes whatever the file system's block size.
                    totals.allocatedBytes += qint64(facts.stx_blocks) * 512;
                } else if (S_ISDIR(facts.stx_mode) && makedev(facts.stx_dev_major, facts.stx_dev_minor) == device) {
                    QByteArray path;
                    path.reserve(folder.size() + qsizetype(std::strlen(name)) + 1);
                    path.append(folder).append('/').append(name);
                    found.push_back(std::move(path));
                }
            }
        }
        ::close(fd);
    }

    const int threadCount;
    dev_t device = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<QByteArray> waiting;
    int busy = 0;
    Totals grandTotals;
};

} // namespace

Totals run(const FilePath& root, int threads)
{
    return Walk(root, threads).run();
}

}
