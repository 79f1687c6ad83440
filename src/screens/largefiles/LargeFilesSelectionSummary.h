#pragma once

#include "screens/common/KeyBuckets.h"

#include "measurement/LargeFile.h"
#include "platform/FilePath.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

// The figures of the Large Files selection, kept up to date instead of being
// summed over the list at every change: how many paths are ticked (every
// ticked path, listed or not), the bytes of the listed files whose path is
// ticked (a path listed twice counts twice, as a sum over the list does) and
// the bytes of the whole list. Byte figures read like signed 64-bit sums held
// within the qint64 range.
//
// The store owns the selection, so a tick is asked for, then comes back:
// toggled() works out the figures of the selection it answers (whatever the
// size of the list, besides the copy of a shared set) and setInputs() takes
// them when the store passes that very set back. setInputs() costs nothing
// for the list and the selection it holds already and for an empty
// selection; another selection over the same list is counted by the paths
// that changed when they are fewer than the files, else anew, like another
// list.
//
// Usage:
//   emit selectionChangeRequested(summary.toggled(path));
//   ... later, from the store: summary.setInputs(files, selection);
class LargeFilesSelectionSummary {
public:
    LargeFilesSelectionSummary() = default;

    // The store's list and selection.
    void setInputs(const QList<LargeFile>& files, const QSet<FilePath>& selection);

    // Where each path of `listed` stands, made elsewhere: taken when
    // `listed` is the very list the summary holds, so that no tick has to
    // make it.
    void offerPathIndex(const QList<LargeFile>& listed, std::shared_ptr<const KeyBuckets<FilePath>> index);

    // The selection with `path` ticked when it is not, else without it. Its
    // figures are worked out now and taken when setInputs() brings it back
    // over the same list; the summary's own figures do not change before.
    QSet<FilePath> toggled(const FilePath& path);

    const QSet<FilePath>& selection() const { return selection_; }
    qsizetype selectedCount() const { return selection_.size(); }
    qint64 selectedBytes() const { return held(tickedBytes); }
    qint64 totalBytes() const { return held(listBytes); }
    // Whether every file of the list is ticked (then the ticked files are
    // the list itself, with no path looked up).
    bool isWholeListTicked() const { return !files.isEmpty() && tickedFiles == files.size(); }
    // How many times the summary went over a whole list: a new list, a
    // selection counted anew, and the first tick or change of a few paths
    // over a list (it learns where each path is listed). Later ticks and
    // changes of a few paths never do.
    int fullCounts() const { return fullCounts_; }

private:
    // Exact sums: past the qint64 range only when read.
    __extension__ typedef __int128 Bytes;

    struct Figures {
        QSet<FilePath> ticked;
        Bytes tickedBytes = 0;
        // The files of the list whose path is ticked.
        qsizetype tickedFiles = 0;
    };
    // What the list holds under one path.
    struct Listed {
        Bytes bytes = 0;
        qsizetype files = 0;
    };

    // What is listed under `path` (nothing when it is not listed).
    Listed listedAt(const FilePath& path);
    void countAll();
    // Counts `selection` by the paths it has and the one held has not, and
    // back; false (nothing changed) when those are not fewer than the files.
    bool countChanges(const QSet<FilePath>& selection);
    static qint64 held(Bytes bytes);

    QList<LargeFile> files;
    QSet<FilePath> selection_;
    Bytes tickedBytes = 0;
    qsizetype tickedFiles = 0;
    Bytes listBytes = 0;
    // Where each path is listed, built at the first toggle over a list.
    std::shared_ptr<const KeyBuckets<FilePath>> positionsByPath;
    // The figures of the selection toggled() last answered.
    std::optional<Figures> requested;
    int fullCounts_ = 0;
};
