/*
 * Keeps the byte sums and the file count of a selection in step with the list. setInputs() tries
 * the cheapest way first: the figures toggled() prepared, then no change at all, then the changed
 * paths alone, then a full count. The path index belongs to one list and is dropped with it.
 */
#include "screens/largefiles/LargeFilesSelectionSummary.h"

#include <limits>
#include <utility>

void LargeFilesSelectionSummary::setInputs(const QList<LargeFile>& newFiles, const QSet<FilePath>& selection)
{
    // The store hands out shares of its own list, so the same list is the
    // same data; while this summary holds a share, the list cannot change
    // under it.
    const bool sameList =
        files.isSharedWith(newFiles) && files.constData() == newFiles.constData() && files.size() == newFiles.size();
    // Another list makes the index and the prepared figures useless, since both were worked out
    // from the old files. An equal list in storage of its own counts as another one.
    if (!sameList) {
        files = newFiles;
        positionsByPath.reset();
        requested.reset();
        ++fullCounts_;
        listBytes = 0;
        for (const LargeFile& file : std::as_const(files))
            listBytes += file.sizeBytes;
        selection_ = selection;
        countAll();
        return;
    }
    // Sets compare at once when they share their data (the set passed back
    // is the one asked for).
    if (requested && requested->ticked == selection) {
        selection_ = selection;
        tickedBytes = requested->tickedBytes;
        tickedFiles = requested->tickedFiles;
        requested.reset();
        return;
    }
    // Prepared figures survive this return, so passing the old selection again does not lose those
    // of the one still to come.
    if (selection == selection_)
        return;
    if (countChanges(selection))
        return;
    selection_ = selection;
    countAll();
}

bool LargeFilesSelectionSummary::countChanges(const QSet<FilePath>& selection)
{
    // The two sizes together are the most paths that can differ, so this decides without comparing
    // any. With 100 files, 40 held and 50 new paths go on, while 50 and 50 lead to a full count.
    if (selection_.size() + selection.size() >= files.size())
        return false;
    Bytes bytes = tickedBytes;
    qsizetype count = tickedFiles;
    for (const FilePath& path : selection) {
        if (!selection_.contains(path)) {
            const Listed listed = listedAt(path);
            bytes += listed.bytes;
            count += listed.files;
        }
    }
    for (const FilePath& path : std::as_const(selection_)) {
        if (!selection.contains(path)) {
            const Listed listed = listedAt(path);
            bytes -= listed.bytes;
            count -= listed.files;
        }
    }
    selection_ = selection;
    tickedBytes = bytes;
    tickedFiles = count;
    return true;
}

QSet<FilePath> LargeFilesSelectionSummary::toggled(const FilePath& path)
{
    // Starts from the selection held, not from an earlier answer that has not come back, and
    // replaces that answer's figures.
    Figures next{selection_, tickedBytes, tickedFiles};
    const Listed listed = listedAt(path);
    if (next.ticked.remove(path)) {
        next.tickedBytes -= listed.bytes;
        next.tickedFiles -= listed.files;
    } else {
        next.ticked.insert(path);
        next.tickedBytes += listed.bytes;
        next.tickedFiles += listed.files;
    }
    requested = next;
    return next.ticked;
}

void LargeFilesSelectionSummary::offerPathIndex(const QList<LargeFile>& listed,
                                                std::shared_ptr<const KeyBuckets<FilePath>> index)
{
    const bool sameList =
        files.isSharedWith(listed) && files.constData() == listed.constData() && files.size() == listed.size();
    // An index already in place is kept.
    if (sameList && !positionsByPath && index)
        positionsByPath = std::move(index);
}

LargeFilesSelectionSummary::Listed LargeFilesSelectionSummary::listedAt(const FilePath& path)
{
    const auto pathAt = [this](qsizetype position) -> const FilePath& { return files.at(position).id_; };
    if (!positionsByPath) {
        ++fullCounts_;
        positionsByPath = std::make_shared<const KeyBuckets<FilePath>>(files.size(), pathAt);
    }
    Listed listed;
    positionsByPath->forEachPositionOf(path, pathAt, [&](qsizetype position) {
        listed.bytes += files.at(position).sizeBytes;
        ++listed.files;
    });
    return listed;
}

void LargeFilesSelectionSummary::countAll()
{
    // Reset before the early return, so that clearing the selection clears its figures too.
    tickedBytes = 0;
    tickedFiles = 0;
    if (selection_.isEmpty())
        return;
    ++fullCounts_;
    for (const LargeFile& file : std::as_const(files)) {
        if (selection_.contains(file.id_)) {
            tickedBytes += file.sizeBytes;
            ++tickedFiles;
        }
    }
}

qint64 LargeFilesSelectionSummary::held(Bytes bytes)
{
    // The limits are widened first, so the comparison is made before the value is narrowed: a sum
    // of 2^63 reads as 2^63 - 1.
    const Bytes highest = std::numeric_limits<qint64>::max();
    const Bytes lowest = std::numeric_limits<qint64>::min();
    return qint64(bytes > highest ? highest : bytes < lowest ? lowest : bytes);
}
