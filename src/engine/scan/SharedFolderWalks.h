#pragma once

#include "platform/DirectoryWalker.h"
#include "platform/FileFacts.h"
#include "platform/FileFactsSource.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The folder walks of a scan, shared by the rules that walk the same folder:
// each folder is listed, and each of its regular files' facts read, once
// per scan however many rules walk it. The rules announce their walks when
// they are built (expect); the first walk of a folder that a later rule
// will walk again in the same scan records what it met (entries, facts,
// folders it could not read) and each later walk replays that record in
// the same order. A record is kept only while a later walk still needs it;
// a walk that ends early (cancelled, stopped by its error handler) records
// nothing, so the next walk of that folder reads the disk again.
class SharedFolderWalks {
public:
    // Gives the facts of the entry being visited (none when they cannot be
    // read). Valid only during the visit.
    using FactsReader = std::function<std::optional<FileFacts>()>;
    // Sees each entry with the reader of its facts. May throw to end the walk.
    using Visitor = std::function<void(const DirectoryEntry& entry, const FactsReader& facts)>;

    // One more walk of `folder` with `options` will come in each scan.
    void expect(const FilePath& folder, DirectoryWalker::Options options);
    // A new scan: every announced walk is to come again, nothing recorded.
    void startScan();
    // The scan is over, finished or not: every record is freed.
    void endScan();

    // Walks `folder` through `walker` and `factsSource`, or replays the
    // record of an earlier walk of it. Replayed entries have no open folder
    // (folderDescriptor -1). Returns false when the error handler ended it.
    bool walk(const FilePath& folder, DirectoryWalker::Options options, const DirectoryWalker& walker,
              const FileFactsSource& factsSource, const Visitor& visit, const DirectoryWalker::ErrorHandler& onError);

    // Walks `folder` on the disk itself, each entry's facts read from
    // `factsSource` when the visitor asks for them.
    static bool walkDisk(const FilePath& folder, DirectoryWalker::Options options, const DirectoryWalker& walker,
                         const FileFactsSource& factsSource, const Visitor& visit,
                         const DirectoryWalker::ErrorHandler& onError);

    // The walks of `folder` with `options` still to come in this scan.
    int expectedWalks(const FilePath& folder, DirectoryWalker::Options options) const;
    // Whether a record of `folder` with `options` is held.
    bool holdsRecord(const FilePath& folder, DirectoryWalker::Options options) const;

private:
    // What one walk met, in order. Paths are kept as bytes in one buffer.
    struct Record {
        struct Entry {
            qsizetype pathStart = 0;
            qsizetype pathLength = 0;
            qsizetype nameLength = 0;
            DirectoryEntry::Kind kind = DirectoryEntry::Kind::other;
            int depth = 1;
            std::optional<FileFacts> facts; // read for regular files only
        };
        struct Failure {
            std::size_t beforeEntry = 0; // the number of entries met before it
            FilePath folder;
            PlatformError error;
        };
        QByteArray paths;
        std::vector<Entry> entries;
        std::vector<Failure> failures;
    };
    using Key = std::pair<QByteArray, int>;
    struct Slot {
        int announcedWalks = 0;
        int expectedWalks = 0;
        std::shared_ptr<const Record> record;
    };

    static Key keyOf(const FilePath& folder, DirectoryWalker::Options options);
    static bool recordingWalk(const FilePath& folder, DirectoryWalker::Options options, const DirectoryWalker& walker,
                              const FileFactsSource& factsSource, const Visitor& visit,
                              const DirectoryWalker::ErrorHandler& onError, Record& record);
    static bool replay(const Record& record, const Visitor& visit, const DirectoryWalker::ErrorHandler& onError);

    mutable std::mutex lock;
    std::map<Key, Slot> walksByFolder;
};
