#include "ParallelTreeWalk.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <stop_token>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The head of a record getdents64 fills in; the entry's name, ending in a
// NUL byte, follows it.
struct DirectoryEntry64 {
    ino64_t inode;
    off64_t offset;
    unsigned short recordLength;
    unsigned char type;
};
constexpr size_t entryNameOffset = offsetof(DirectoryEntry64, type) + 1;

constexpr size_t listingBufferSize = 64 * 1024;

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

QDateTime dateOf(const struct timespec& time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000, Qt::UTC);
}

// What the stat of a regular file named `name` says about it.
FileFacts regularFileFacts(const struct stat& status, QByteArrayView name)
{
    FileFacts facts;
    facts.logicalSize = qint64(status.st_size);
    facts.allocatedSize = qint64(status.st_blocks) * 512;
    facts.modifiedAt = dateOf(status.st_mtim);
    facts.addedAt = dateOf(status.st_ctim);
    facts.isRegularFile = true;
    facts.isHidden = FileFacts::isHiddenName(name);
    return facts;
}

// A folder's descriptor, kept open while subfolders found in it still wait
// to be opened relative to it; closed by the last of them.
struct SharedFolder {
    explicit SharedFolder(int descriptor) : fd(descriptor) {}
    int fd;
    std::atomic<int> users{1};
};

struct Task {
    SharedFolder* parent = nullptr; // none: open by the whole path
    QByteArray path;
    qsizetype nameOffset = 0;       // where the last component starts in `path`
    int root = 0;
    int topLevel = -1;
    dev_t device = 0;
    bool isRoot = false;
};

// How many folder descriptors may be held open for waiting subfolders: well
// below the process's limit, whatever else the program has open.
int heldFolderBudget()
{
    struct rlimit limit {};
    rlim_t soft = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        soft = limit.rlim_cur;
    const long budget = (long(soft) - 128) / 2;
    return int(std::clamp(budget, 16L, 4096L));
}

// Whether threads of this process sleep in the kernel without being
// interruptible: what a thread waiting for the disk does. Each thread's stat
// file stays open and is read again from its start at every look.
class ThreadStates {
public:
    explicit ThreadStates(size_t threads) : files(threads, -1) {}
    ~ThreadStates()
    {
        for (int fd : files) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    ThreadStates(const ThreadStates&) = delete;
    ThreadStates& operator=(const ThreadStates&) = delete;

    // Whether thread `thread` (a thread id, the slot `slot` keeps its file)
    // is in uninterruptible sleep now.
    bool waitsInKernel(size_t slot, pid_t thread)
    {
        if (thread <= 0)
            return false;
        int& fd = files[slot];
        if (fd < 0) {
            const QByteArray path = "/proc/self/task/" + QByteArray::number(thread) + "/stat";
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
        }
        // "tid (name) S ...": the name may hold anything, the state follows its last ')'.
        char text[512];
        const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
        if (length <= 0)
            return false;
        text[length] = '\0';
        const char* close = std::strrchr(text, ')');
        return close && close[1] == ' ' && close[2] == 'D';
    }

private:
    std::vector<int> files; // by slot; -1: not open yet
};

} // namespace

// The state of one run(): the work queues, one per worker, and the workers.
class ParallelTreeWalkRun {
public:
    ParallelTreeWalkRun(ParallelTreeWalk& walk, const std::vector<ParallelTreeWalk::Visitor*>& visitors,
                        std::stop_token stop)
        : owner(walk), visitorList(visitors), stopToken(std::move(stop)), queues(visitors.size()),
          threadIds(new std::atomic<pid_t>[visitors.size()]),
          heldBudget(walk.walkOptions.maxHeldFolders > 0 ? walk.walkOptions.maxHeldFolders : heldFolderBudget())
    {
        for (auto& queue : queues)
            queue = std::make_unique<Queue>();
        for (size_t worker = 0; worker < visitors.size(); ++worker)
            threadIds[worker].store(0);
        const int visitorCount = int(visitors.size());
        if (const std::optional<WalkPool>& pool = walk.walkOptions.pool) {
            active.store(std::min(visitorCount, pool->fewest()));
            mostActive = std::min(visitorCount, pool->largest());
        } else {
            active.store(visitorCount);
            mostActive = visitorCount;
        }
        started.store(active.load());
    }

    // Each worker takes the newest task of its queue first, so the roots
    // go in last to first, to the workers that run from the start.
    void seed(const QList<FilePath>& roots)
    {
        for (int i = int(roots.size()) - 1; i >= 0; --i) {
            Task task;
            task.path = roots[i].standardized().native();
            task.root = i;
            task.isRoot = true;
            std::vector<Task> one;
            one.push_back(std::move(task));
            push(i % active.load(), one);
        }
    }

    bool run()
    {
        // Resting workers and the watcher sleep until told; a stop tells them.
        const std::stop_callback wakeOnStop(stopToken, [this] { wakeEveryone(); });
        helpers.reserve(queues.size());
        const int first = active.load();
        for (int worker = 1; worker < first; ++worker)
            startWorker(worker);
        {
            const WatcherEnd watcherEnd{*this};
            if (mostActive > first)
                watcher = std::jthread([this] { watch(); });
            work(0);
        }
        for (auto& helper : helpers)
            helper.join();
        drain();
        return !stopToken.stop_requested();
    }

private:
    struct Queue {
        std::mutex mutex;
        std::deque<Task> tasks;
    };

    // Ends and joins the watcher when the first worker is done, whichever
    // way it leaves, so no worker is started after that.
    struct WatcherEnd {
        ParallelTreeWalkRun& run;
        ~WatcherEnd()
        {
            {
                std::lock_guard lock(run.watchMutex);
                run.watchEnds = true;
            }
            run.watchWake.notify_all();
            if (run.watcher.joinable())
                run.watcher.join();
        }
    };

    // Only the thread that runs run() before the watcher starts, and the
    // watcher, start workers.
    void startWorker(int worker)
    {
        helpers.emplace_back([this, worker] { work(worker); });
        started.store(std::max(started.load(), worker + 1));
    }

    void wakeEveryone()
    {
        {
            std::lock_guard lock(idleMutex);
            idle.notify_all();
        }
        std::lock_guard lock(watchMutex);
        watchWake.notify_all();
    }

    // Every tick: counts the running workers that wait on the disk and runs
    // as many workers as the pool's sizer says.
    void watch()
    {
        const ParallelTreeWalk::Options& options = owner.walkOptions;
        const auto calmTicks = options.poolCalm / std::max(options.poolTick, std::chrono::milliseconds(1));
        WalkPool::Sizer sizer(*options.pool, mostActive, int(calmTicks));
        ThreadStates states(queues.size());
        std::unique_lock lock(watchMutex);
        while (!watchEnds) {
            watchWake.wait_for(lock, options.poolTick);
            if (watchEnds || stopToken.stop_requested())
                break;
            const int running = std::min(active.load(), started.load());
            int waiting = 0;
            for (int worker = 0; worker < running; ++worker) {
                const bool waits = options.waitsOnDisk
                    ? options.waitsOnDisk(worker)
                    : states.waitsInKernel(size_t(worker), threadIds[worker].load());
                waiting += waits ? 1 : 0;
            }
            const int wanted = sizer.look(waiting);
            if (wanted != active.load())
                resize(wanted, sizer);
        }
    }

    // Lets workers below `wanted` take folders, starting those that have
    // not run yet; those above it rest after their folder.
    void resize(int wanted, WalkPool::Sizer& sizer)
    {
        try {
            for (int worker = started.load(); worker < wanted; ++worker)
                startWorker(worker);
        } catch (const std::system_error&) {
            // No more threads to be had: the walk goes on with those it has.
            sizer.limit(started.load());
            wanted = sizer.size();
        }
        std::lock_guard lock(idleMutex);
        active.store(wanted);
        idle.notify_all();
    }

    // Waits while `worker` is not to run; false when the walk ended or was
    // stopped meanwhile.
    bool resume(int worker)
    {
        std::unique_lock lock(idleMutex);
        idle.wait(lock, [&] {
            return worker < active.load() || outstanding.load() == 0 || stopToken.stop_requested();
        });
        return worker < active.load() && outstanding.load() > 0 && !stopToken.stop_requested();
    }

    void push(int worker, std::vector<Task>& tasks)
    {
        if (tasks.empty())
            return;
        const auto count = qint64(tasks.size());
        outstanding.fetch_add(count);
        {
            Queue& queue = *queues[worker];
            std::lock_guard lock(queue.mutex);
            for (Task& task : tasks)
                queue.tasks.push_back(std::move(task));
        }
        tasks.clear();
        queued.fetch_add(count);
        if (sleeping.load() > 0) {
            std::lock_guard lock(idleMutex);
            idle.notify_all();
        }
    }

    // The newest task of the worker's own queue (depth first, so few folders
    // wait at once), else the oldest of another's (a large part of the tree).
    // Only workers that have run may hold tasks.
    std::optional<Task> take(int worker)
    {
        if (queued.load() == 0)
            return std::nullopt;
        if (auto task = takeFrom(*queues[worker], true))
            return task;
        const int count = std::max(started.load(), worker + 1);
        for (int i = 1; i < count; ++i) {
            if (auto task = takeFrom(*queues[(worker + i) % count], false))
                return task;
        }
        return std::nullopt;
    }

    std::optional<Task> takeFrom(Queue& queue, bool newest)
    {
        std::lock_guard lock(queue.mutex);
        if (queue.tasks.empty())
            return std::nullopt;
        Task task = std::move(newest ? queue.tasks.back() : queue.tasks.front());
        if (newest)
            queue.tasks.pop_back();
        else
            queue.tasks.pop_front();
        queued.fetch_sub(1);
        return task;
    }

    void work(int worker)
    {
        threadIds[worker].store(pid_t(::syscall(SYS_gettid)));
        std::unique_ptr<char[]> buffer(new char[listingBufferSize]);
        std::vector<Task> found;
        qint64 items = 0;
        for (;;) {
            if (stopToken.stop_requested())
                break;
            if (worker >= active.load()) {
                if (!resume(worker))
                    break;
                continue;
            }
            std::optional<Task> task = take(worker);
            if (!task) {
                if (outstanding.load() == 0)
                    break;
                waitForWork();
                continue;
            }
            readFolder(*task, worker, buffer.get(), found, items);
            if (outstanding.fetch_sub(1) == 1) {
                std::lock_guard lock(idleMutex);
                idle.notify_all();
            }
        }
        std::lock_guard lock(idleMutex);
        idle.notify_all();
    }

    void waitForWork()
    {
        std::unique_lock lock(idleMutex);
        sleeping.fetch_add(1);
        idle.wait_for(lock, std::chrono::milliseconds(2), [this] {
            return queued.load() > 0 || outstanding.load() == 0 || stopToken.stop_requested();
        });
        sleeping.fetch_sub(1);
    }

    void releaseHeld(SharedFolder* folder)
    {
        if (folder && folder->users.fetch_sub(1) == 1) {
            ::close(folder->fd);
            delete folder;
            held.fetch_sub(1);
        }
    }

    // Opens the task's folder; -1 when it is not to be read (an error was
    // reported, it is gone, no longer a folder, or on another file system).
    int open(Task& task, ParallelTreeWalk::Visitor& visitor)
    {
        const int fault = owner.walkOptions.openFault ? owner.walkOptions.openFault(FilePath(task.path)) : 0;
        int fd = -1;
        int error = fault;
        if (!fault) {
            if (task.isRoot) {
                fd = ::open(task.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            } else if (task.parent) {
                fd = ::openat(task.parent->fd, task.path.constData() + task.nameOffset,
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            } else {
                fd = ::open(task.path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
            error = fd < 0 ? errno : 0;
        }
        releaseHeld(task.parent);
        task.parent = nullptr;
        if (fd < 0) {
            // A subfolder that vanished or was replaced by a link or a file
            // since it was listed is simply no longer part of the tree.
            if (!task.isRoot && (error == ENOENT || error == ELOOP || error == ENOTDIR))
                return -1;
            visitor.folderError(FilePath(task.path), PlatformError::posix(error));
            return -1;
        }
        struct stat facts {};
        if (::fstat(fd, &facts) != 0) {
            visitor.folderError(FilePath(task.path), PlatformError::posix(errno));
            ::close(fd);
            return -1;
        }
        if (task.isRoot) {
            task.device = facts.st_dev;
        } else if (facts.st_dev != task.device) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void readFolder(Task& task, int worker, char* buffer, std::vector<Task>& found, qint64& items)
    {
        ParallelTreeWalk::Visitor& visitor = *visitorList[worker];
        if (task.isRoot)
            visitor.rootStarted(task.root);
        const int fd = open(task, visitor);
        if (fd < 0)
            return;
        const ParallelTreeWalk::Folder folder{task.path, task.root, task.isRoot ? -1 : task.topLevel};
        const ParallelTreeWalk::Options& options = owner.walkOptions;
        const int interval = std::max(1, options.checkInterval);
        SharedFolder* shared = nullptr;
        bool stopped = false;
        while (!stopped) {
            const long length = ::syscall(SYS_getdents64, fd, buffer, listingBufferSize);
            if (length == 0)
                break;
            if (length < 0) {
                if (errno == EINTR)
                    continue;
                visitor.folderError(FilePath(task.path), PlatformError::posix(errno));
                break;
            }
            for (long offset = 0; offset < length;) {
                const auto* entry = reinterpret_cast<const DirectoryEntry64*>(buffer + offset);
                const char* name = buffer + offset + entryNameOffset;
                offset += entry->recordLength;
                if (isDotOrDotDot(name) || (options.skipsHiddenNames && name[0] == '.'))
                    continue;
                if (stopToken.stop_requested()) {
                    stopped = true;
                    break;
                }
                if (++items % interval == 0) {
                    visitor.checkpoint(items);
                    if (stopToken.stop_requested()) {
                        stopped = true;
                        break;
                    }
                }
                unsigned char type = entry->type;
                struct stat facts {};
                if (type == DT_REG || type == DT_UNKNOWN) {
                    if (::fstatat(fd, name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
                        continue; // gone since it was listed: it counts nowhere
                    type = S_ISREG(facts.st_mode) ? DT_REG : S_ISDIR(facts.st_mode) ? DT_DIR : DT_UNKNOWN;
                }
                if (type == DT_REG) {
                    const qint64 allocated = qint64(facts.st_blocks) * 512;
                    visitor.file(folder, QByteArrayView(name), allocated);
                    if (options.factsMinimumBytes)
                        offerFacts(folder, visitor, name, facts, allocated);
                } else if (type == DT_DIR) {
                    if (options.skipsPackageFolders && FileFacts::isPackageDirectoryName(QByteArrayView(name)))
                        continue;
                    if (!shared && held.load() < heldBudget) {
                        shared = new SharedFolder(fd);
                        held.fetch_add(1);
                    }
                    found.push_back(subfolder(task, name, shared));
                }
            }
        }
        if (stopped) {
            for (Task& waiting : found)
                releaseHeld(waiting.parent);
            found.clear();
        } else {
            push(worker, found);
        }
        if (shared)
            releaseHeld(shared);
        else
            ::close(fd);
    }

    // Hands a regular file to fileFacts() when its size passes the minimum.
    // Its facts are made only then, unless a test edits them first.
    void offerFacts(const ParallelTreeWalk::Folder& folder, ParallelTreeWalk::Visitor& visitor, const char* name,
                    const struct stat& status, qint64 allocated)
    {
        const ParallelTreeWalk::Options& options = owner.walkOptions;
        const qint64 minimum = *options.factsMinimumBytes;
        if (!options.factsEdit && allocated < minimum)
            return;
        const QByteArrayView entry(name);
        FileFacts facts = regularFileFacts(status, entry);
        if (options.factsEdit) {
            options.factsEdit(folder.entryPath(entry), facts);
            if (facts.allocatedSize.value_or(facts.logicalSize) < minimum)
                return;
        }
        visitor.fileFacts(folder, entry, facts);
    }

    Task subfolder(const Task& folder, const char* name, SharedFolder* shared)
    {
        Task task;
        task.path.reserve(folder.path.size() + qsizetype(std::strlen(name)) + 1);
        task.path.append(folder.path);
        if (!task.path.endsWith('/'))
            task.path.append('/');
        task.nameOffset = task.path.size();
        task.path.append(name);
        task.root = folder.root;
        task.device = folder.device;
        task.topLevel = folder.isRoot ? owner.registerTopLevel(task.path) : folder.topLevel;
        if (shared) {
            shared->users.fetch_add(1);
            task.parent = shared;
        }
        return task;
    }

    // Folders still waiting when a stop ended the run.
    void drain()
    {
        for (auto& queue : queues) {
            for (Task& task : queue->tasks)
                releaseHeld(task.parent);
            queue->tasks.clear();
        }
    }

    ParallelTreeWalk& owner;
    const std::vector<ParallelTreeWalk::Visitor*>& visitorList;
    std::stop_token stopToken;
    std::vector<std::unique_ptr<Queue>> queues;
    std::unique_ptr<std::atomic<pid_t>[]> threadIds; // by worker, once it runs; for the watcher
    const int heldBudget;
    std::atomic<int> held{0};
    std::atomic<qint64> outstanding{0}; // folders queued or being read
    std::atomic<qint64> queued{0};      // folders queued
    std::atomic<int> sleeping{0};
    std::mutex idleMutex;
    std::condition_variable idle;           // work queued, the walk over, a stop, a new pool size
    std::atomic<int> active{1};             // workers below it take folders, the others rest
    std::atomic<int> started{1};            // workers started or about to be: their queues may hold folders
    int mostActive = 1;                     // the most workers that may run: one per visitor at most
    std::mutex watchMutex;
    std::condition_variable watchWake;
    bool watchEnds = false;
    std::jthread watcher;
    // Last, so an exception leaving run() joins the workers before anything they use goes.
    std::vector<std::jthread> helpers;
};

bool ParallelTreeWalk::run(const QList<FilePath>& roots, const std::vector<Visitor*>& visitors, std::stop_token stop)
{
    {
        std::lock_guard lock(topLevelMutex);
        topLevelIndex.clear();
    }
    if (visitors.empty())
        return !stop.stop_requested();
    ParallelTreeWalkRun walk(*this, visitors, std::move(stop));
    walk.seed(roots);
    return walk.run();
}

int ParallelTreeWalk::registerTopLevel(const QByteArray& path)
{
    std::lock_guard lock(topLevelMutex);
    topLevelIndex.emplace_back(path);
    return int(topLevelIndex.size() - 1);
}

int ParallelTreeWalk::defaultThreadCount()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
