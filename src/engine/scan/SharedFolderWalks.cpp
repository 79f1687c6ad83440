/*
 * Lets several walks of one folder share a single listing of the disk. A slot per folder and
 * option set counts the walks still to come, and walk uses that count to choose between replaying
 * a record, walking while recording, and walking the disk plainly. Walks must be announced with
 * expect and the counts set by startScan before recording can happen. One mutex guards the slots,
 * but it is not held while the disk is read or a visitor runs.
 */
#include "SharedFolderWalks.h"

SharedFolderWalks::Key SharedFolderWalks::keyOf(const FilePath& folder, DirectoryWalker::Options options)
{
    // One bit per option: skipping hidden files and following the start link gives 1 + 4 = 5.
    // Walks with different options can meet different entries, so they must not share a record.
    const int flags = (options.skipsHiddenFiles ? 1 : 0) | (options.skipsPackageDescendants ? 2 : 0)
                      | (options.followsStartLink ? 4 : 0);
    return {folder.native(), flags};
}

void SharedFolderWalks::expect(const FilePath& folder, DirectoryWalker::Options options)
{
    const std::lock_guard<std::mutex> guard(lock);
    // The first announcement creates the slot with both counts at zero; two rules announcing the
    // same walk bring them to 2.
    Slot& slot = walksByFolder[keyOf(folder, options)];
    ++slot.announcedWalks;
    ++slot.expectedWalks;
}

void SharedFolderWalks::startScan()
{
    const std::lock_guard<std::mutex> guard(lock);
    for (auto& [key, slot] : walksByFolder) {
        // The announced count lasts across scans, while the expected one is used up by walk and
        // has to be refilled here.
        slot.expectedWalks = slot.announcedWalks;
        slot.record.reset();
    }
}

void SharedFolderWalks::endScan()
{
    const std::lock_guard<std::mutex> guard(lock);
    // Only the records go. The slots and their announcements stay for the next startScan.
    for (auto& [key, slot] : walksByFolder)
        slot.record.reset();
}

int SharedFolderWalks::expectedWalks(const FilePath& folder, DirectoryWalker::Options options) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto slot = walksByFolder.find(keyOf(folder, options));
    return slot == walksByFolder.end() ? 0 : slot->second.expectedWalks;
}

bool SharedFolderWalks::holdsRecord(const FilePath& folder, DirectoryWalker::Options options) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto slot = walksByFolder.find(keyOf(folder, options));
    return slot != walksByFolder.end() && slot->second.record;
}

bool SharedFolderWalks::walk(const FilePath& folder, DirectoryWalker::Options options, const DirectoryWalker& walker,
                             const FileFactsSource& factsSource, const Visitor& visit,
                             const DirectoryWalker::ErrorHandler& onError)
{
    const Key key = keyOf(folder, options);
    std::shared_ptr<const Record> record;
    // Stays false for a folder nobody announced, which is then walked on the disk without
    // recording.
    bool records = false;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto slot = walksByFolder.find(key);
        if (slot != walksByFolder.end()) {
            // With two walks announced, the first takes the count from 2 to 1, finds no record and
            // makes one; the second takes it to 0 and replays. The count stops at zero if more
            // walks come than were announced. The local pointer keeps the record alive after the
            // slot lets go of it.
            if (slot->second.expectedWalks > 0)
                --slot->second.expectedWalks;
            record = slot->second.record;
            // Worth recording only when another walk of it is still to come.
            records = !record && slot->second.expectedWalks > 0;
            // The last walk takes the record with it: it is freed when done.
            if (slot->second.expectedWalks == 0)
                slot->second.record.reset();
        }
    }
    if (record)
        return replay(*record, visit, onError);
    if (!records)
        return walkDisk(folder, options, walker, factsSource, visit, onError);
    auto fresh = std::make_shared<Record>();
    // A record cut short would hide the rest of the folder from later walks, so it is dropped
    // here, and likewise when the visitor throws.
    if (!recordingWalk(folder, options, walker, factsSource, visit, onError, *fresh))
        return false;
    const std::lock_guard<std::mutex> guard(lock);
    const auto slot = walksByFolder.find(key);
    // Looked at again because the lock was free during the walk: another thread may have used up
    // the expected walks or stored its own record.
    if (slot != walksByFolder.end() && slot->second.expectedWalks > 0 && !slot->second.record)
        slot->second.record = std::move(fresh);
    return true;
}

bool SharedFolderWalks::walkDisk(const FilePath& folder, DirectoryWalker::Options options,
                                 const DirectoryWalker& walker, const FileFactsSource& factsSource,
                                 const Visitor& visit, const DirectoryWalker::ErrorHandler& onError)
{
    return walker.walk(
        folder, options,
        [&](const DirectoryEntry& entry) {
            // Facts are read only if the visitor calls the reader, so entries it passes over cost
            // no read.
            visit(entry, [&] { return factsSource.facts(entry); });
            return DirectoryWalker::Step::proceed;
        },
        onError);
}

bool SharedFolderWalks::recordingWalk(const FilePath& folder, DirectoryWalker::Options options,
                                      const DirectoryWalker& walker, const FileFactsSource& factsSource,
                                      const Visitor& visit, const DirectoryWalker::ErrorHandler& onError,
                                      Record& record)
{
    return walker.walk(
        folder, options,
        [&](const DirectoryEntry& entry) {
            Record::Entry& recorded = record.entries.emplace_back();
            // An offset rather than a pointer, since appending may move the buffer. If 20 bytes
            // are held, "/a/b.txt" gets start 20, length 8 and name length 5.
            recorded.pathStart = record.paths.size();
            recorded.pathLength = entry.path.native().size();
            recorded.nameLength = entry.name.size();
            recorded.kind = entry.kind;
            recorded.depth = entry.depth;
            record.paths.append(entry.path.native());
            // Later walks cannot read facts relative to this open folder:
            // every regular file's are read now, once.
            if (entry.kind == DirectoryEntry::Kind::regularFile)
                recorded.facts = factsSource.facts(entry);
            // The visitor sees the same stored facts that a replay will give. For entries other
            // than regular files the reader gives none, both here and on replay.
            const std::optional<FileFacts>& facts = recorded.facts;
            visit(entry, [&] { return facts; });
            return DirectoryWalker::Step::proceed;
        },
        [&](const FilePath& failed, const PlatformError& error) {
            // The entry count marks the place: a failure after 3 entries is replayed just before
            // the entry with index 3. It is noted before the handler is asked, and without a
            // handler the walk goes on.
            record.failures.push_back({record.entries.size(), failed, error});
            return !onError || onError(failed, error);
        });
}

bool SharedFolderWalks::replay(const Record& record, const Visitor& visit, const DirectoryWalker::ErrorHandler& onError)
{
    auto failure = record.failures.begin();
    // The iterator is shared by all calls and only moves forward, so each failure is reported once
    // and in its place. False means that the handler ended the replay.
    const auto reportFailuresBefore = [&](std::size_t index) {
        for (; failure != record.failures.end() && failure->beforeEntry <= index; ++failure) {
            if (onError && !onError(failure->folder, failure->error))
                return false;
        }
        return true;
    };
    for (std::size_t index = 0; index < record.entries.size(); ++index) {
        if (!reportFailuresBefore(index))
            return false;
        const Record::Entry& recorded = record.entries[index];
        const char* path = record.paths.constData() + recorded.pathStart;
        DirectoryEntry entry;
        entry.path = FilePath(QByteArray(path, recorded.pathLength));
        // The name is the tail of the path: for "/a/b.txt" with name length 5 it starts at byte 8
        // - 5 = 3.
        entry.name = QByteArray(path + recorded.pathLength - recorded.nameLength, recorded.nameLength);
        entry.kind = recorded.kind;
        entry.depth = recorded.depth;
        visit(entry, [&] { return recorded.facts; });
    }
    // Reports the failures met after the last entry, or all of them when no entry was recorded.
    return reportFailuresBefore(record.entries.size());
}
