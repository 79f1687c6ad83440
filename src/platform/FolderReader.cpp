/*
 * Reads one folder of a parallel tree walk and reports what it holds to the visitor. read() opens
 * the folder through open(), lists it into a reused buffer, reports regular files at once and
 * gathers the subfolders, which it hands over together when the listing ends. Subfolders share
 * this folder's descriptor through HeldFolders, so they can be opened relative to it later; each
 * one waiting keeps a use of it, given back when it is opened or dropped. A stop request drops the
 * gathered subfolders.
 */
#include "FolderReader.h"

#include "ListingRecords.h"
#include "WalkRules.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t listingBufferSize = 64 * 1024;

// What each regular file is stat'ed for: its type and allocated size for
// Visitor::file(), and the facts Visitor::fileFacts() hands on (sizes,
// modification and status-change dates). No birth time: nothing that walks
// in parallel uses it, and it makes every stat dearer.
constexpr unsigned int statRequest = WalkRules::factsWithoutBirthTime;

} // namespace

FolderReader::FolderReader(const ParallelTreeWalk::Options& options, HeldFolders& held, std::stop_token stop,
                           ParallelTreeWalk::Visitor& visitor, TopLevelIndex topLevelIndex, HandOver handOver)
    : walkOptions(options), heldFolders(held), stopToken(std::move(stop)), walkVisitor(visitor),
      indexTopLevel(std::move(topLevelIndex)), handOverSubfolders(std::move(handOver)),
      buffer(new char[listingBufferSize])
{
}

// Opens the folder; -1 when it is not to be read (an error was reported, it
// is gone, or on another file system).
int FolderReader::open(PendingFolder& folder)
{
    // The system's open, unless a test makes folders fail.
    WalkRules::Opener open;
    // A root needs its own opener because only there may a link be followed. The fault is an errno
    // value, returned negated as openers report failure.
    if (walkOptions.openFault || folder.isRoot) {
        open = [&](int parent, const char* name) {
            if (walkOptions.openFault) {
                if (const int fault = walkOptions.openFault(FilePath(folder.path)))
                    return -fault;
            }
            return WalkRules::openFolder(parent, name, folder.isRoot);
        };
    }
    using WalkRules::FolderOpening;
    FolderOpening opening;
    if (folder.isRoot)
        opening = WalkRules::openStart(folder.path.constData(), open);
    else if (folder.parent)
        opening =
            WalkRules::openChild(folder.parent->fd, folder.path.constData() + folder.nameOffset, folder.device, open);
    else
        opening = WalkRules::openChild(AT_FDCWD, folder.path.constData(), folder.device, open);
    // Released only after openChild() has used the parent's descriptor, which might otherwise be
    // closed already; clearing the pointer keeps it from being released twice.
    heldFolders.release(folder.parent);
    folder.parent = nullptr;

    switch (opening.outcome) {
    case FolderOpening::Outcome::opened:
        // Learned at the root and inherited by each subfolder, this is the device passed to
        // openChild().
        if (folder.isRoot)
            folder.device = opening.device;
        return opening.descriptor;
    case FolderOpening::Outcome::gone:
        // A root that is not there is an error of its own.
        if (folder.isRoot)
            walkVisitor.folderError(FilePath(folder.path), PlatformError::posix(opening.error));
        return -1;
    case FolderOpening::Outcome::otherDevice:
        return -1;
    case FolderOpening::Outcome::failed:
        walkVisitor.folderError(FilePath(folder.path), PlatformError::posix(opening.error));
        return -1;
    }
    return -1;
}

void FolderReader::read(PendingFolder& pending)
{
    if (pending.isRoot)
        walkVisitor.rootStarted(pending.root);
    const int fd = open(pending);
    if (fd < 0)
        return;
    // Index -1 marks the root itself, so files directly in it belong to no top-level entry.
    const ParallelTreeWalk::Folder folder{pending.path, pending.root, pending.isRoot ? -1 : pending.topLevel};
    const ParallelTreeWalk::Options& options = walkOptions;
    // At least 1, since the count is taken modulo this. With 100, checkpoints come at items 100,
    // 200 and so on, counted across folders.
    const int interval = std::max(1, options.checkInterval);
    HeldFolder* shared = nullptr;
    bool stopped = false;
    ListingRecords records(buffer.get(), listingBufferSize);
    while (!stopped) {
        const long length = records.fill(fd);
        if (length == 0)
            break;
        if (length < 0) {
            if (errno == EINTR)
                continue;
            // After a read error, the subfolders already found are still handed over.
            walkVisitor.folderError(FilePath(pending.path), PlatformError::posix(errno));
            break;
        }
        while (const ListingRecords::Record* entry = records.next()) {
            const char* name = entry->name;
            if (WalkRules::passesOver(name, options.skipsHiddenNames))
                continue;
            if (stopToken.stop_requested()) {
                stopped = true;
                break;
            }
            if (++listedItems % interval == 0) {
                walkVisitor.checkpoint(listedItems);
                if (stopToken.stop_requested()) {
                    stopped = true;
                    break;
                }
            }
            std::optional<DirectoryEntry::Kind> kind = WalkRules::kindOf(entry->type);
            struct statx status;
            // A known type other than regular file needs no stat. A regular file gets its kind
            // again from the status, so status is filled whenever the file branch below reads it.
            if (!kind || *kind == DirectoryEntry::Kind::regularFile) {
                if (!WalkRules::readStatus(fd, name, status, statRequest))
                    continue; // gone since it was listed: it counts nowhere
                kind = WalkRules::kindOfMode(status.stx_mode);
            }
            if (*kind == DirectoryEntry::Kind::regularFile) {
                const qint64 allocated = qint64(status.stx_blocks) * 512;
                walkVisitor.file(folder, QByteArrayView(name), allocated);
                if (options.factsMinimumBytes)
                    offerFacts(folder, name, status, allocated);
            } else if (*kind == DirectoryEntry::Kind::directory) {
                if (!WalkRules::entersFolderNamed(QByteArrayView(name), options.skipsPackageFolders))
                    continue;
                // Held from the first subfolder on, so a folder without any shares no descriptor.
                // A null result is tried again at the next subfolder.
                if (!shared)
                    shared = heldFolders.hold(fd);
                found.push_back(subfolder(pending, name, shared));
            }
        }
    }
    // Subfolders that will not be read must give back their use, or the descriptor would stay
    // open.
    if (stopped) {
        for (PendingFolder& waiting : found)
            heldFolders.release(waiting.parent);
        found.clear();
    } else if (!found.empty()) {
        handOverSubfolders(found);
        found.clear();
    }
    // Once held, the descriptor is given up through release() and not closed here, as waiting
    // subfolders may still need it.
    if (shared)
        heldFolders.release(shared);
    else
        ::close(fd);
}

// Hands a regular file to fileFacts() when its size passes the minimum.
// Its facts are made only then, unless a test edits them first.
void FolderReader::offerFacts(const ParallelTreeWalk::Folder& folder, const char* name, const struct statx& status,
                              qint64 allocated)
{
    const ParallelTreeWalk::Options& options = walkOptions;
    const qint64 minimum = *options.factsMinimumBytes;
    if (!options.factsEdit && allocated < minimum)
        return;
    const QByteArrayView entry(name);
    FileFacts facts = WalkRules::factsFrom(status, entry, statRequest);
    if (options.factsEdit) {
        options.factsEdit(folder.entryPath(entry), facts);
        // The edit may have changed the size, so the minimum is checked on the edited facts, with
        // the logical size where no allocated size is set.
        if (facts.allocatedSize.value_or(facts.logicalSize) < minimum)
            return;
    }
    walkVisitor.fileFacts(folder, entry, facts);
}

PendingFolder FolderReader::subfolder(const PendingFolder& folder, const char* name, HeldFolder* shared)
{
    PendingFolder pending;
    pending.path.reserve(folder.path.size() + qsizetype(std::strlen(name)) + 1);
    pending.path.append(folder.path);
    if (!pending.path.endsWith('/'))
        pending.path.append('/');
    // Where the name begins in the path: 6 for "/data/x". open() passes this tail to openChild()
    // with the parent's descriptor.
    pending.nameOffset = pending.path.size();
    pending.path.append(name);
    pending.root = folder.root;
    pending.device = folder.device;
    // Only a root's direct children get a new index; deeper folders inherit it, so a whole branch
    // shares one.
    pending.topLevel = folder.isRoot ? indexTopLevel(pending.path) : folder.topLevel;
    if (shared) {
        HeldFolders::use(*shared);
        pending.parent = shared;
    }
    return pending;
}
