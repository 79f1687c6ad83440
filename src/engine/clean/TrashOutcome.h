#pragma once

#include "platform/FilePath.h"

#include <QList>
#include <QString>

namespace FileActions {

// What one move of a list of items to the Trash did. Every path passed in
// ends up in exactly one of `moved` and `failures`, in the caller's order and
// exactly as the caller gave it, so callers can match them to their own lists.
struct TrashOutcome {
    // One path that did not move, with the sentence to show for it.
    struct Failure {
        FilePath id_;
        QString message;

        // Failures are listed by their path.
        const FilePath& id() const { return id_; }
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    QList<FilePath> moved;
    // The new place inside the Trash of each moved item whose place is known.
    QList<FilePath> trashedURLs;
    QList<Failure> failures;

    friend bool operator==(const TrashOutcome&, const TrashOutcome&) = default;
};

} // namespace FileActions
