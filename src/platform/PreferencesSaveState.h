#pragma once

#include "platform/FilePath.h"
#include "platform/PreferencesReadProblem.h"

#include <QObject>
#include <optional>

// Whether the preferences reach their file, for the window to tell the user
// when they do not. A failed save starts a problem; the next save that lands
// ends it. The user is told of a problem once: it is shown from when it
// starts until it ends or the user dismisses it, and the saves that keep
// failing meanwhile (the next change, the way out) do not show it again.
// Beside it, what the file held at launch that was not read: told from the
// launch until the user dismisses it.
// Main thread only.
class PreferencesSaveState : public QObject {
    Q_OBJECT

public:
    struct Problem {
        // The errno of the step that failed (ENOSPC, EROFS, EACCES...).
        int errorNumber = 0;
        // The preferences file is a link that cannot be followed.
        bool unfollowableLink = false;
        // The folder the file is saved in.
        FilePath folder;
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    using QObject::QObject;

    const std::optional<Problem>& problem() const { return problem_; }
    // A problem is there and the user has not dismissed it.
    bool isShown() const { return problem_ && !dismissed; }

    // The outcome of a save: its problem, or none when it landed.
    void report(const std::optional<Problem>& problem);
    // The user has read it: hidden until a save lands and a later one fails.
    void dismiss();

    const std::optional<PreferencesReadProblem>& readProblem() const { return readProblem_; }
    bool isReadProblemShown() const { return readProblem_ && !readProblemDismissed; }
    // What the file held at launch that was not read.
    void setReadProblem(const std::optional<PreferencesReadProblem>& problem);
    void dismissReadProblem();

signals:
    void changed();

private:
    std::optional<Problem> problem_;
    bool dismissed = false;
    std::optional<PreferencesReadProblem> readProblem_;
    bool readProblemDismissed = false;
};
