#pragma once

#include "platform/FilePath.h"

#include <QStringList>
#include <optional>

// What the preferences file held at launch that was not read, for the window
// to tell the user: those settings are at their defaults, and the file as it
// was is kept (`keptAs`) so that nothing is lost.
struct PreferencesReadProblem {
    enum class Reason {
        // Some keys were not read, or were read with text replaced: see
        // unreadKeys, repairedKeys and cut.
        partlyRead,
        // The file could not be opened or read: errorNumber.
        cannotBeRead,
        // Something is there that is no regular file: entryType (S_IFIFO...;
        // S_IFLNK for a link to one).
        notAFile,
        // Larger than the largest file read.
        tooLarge,
        // Empty, or blanks only.
        empty,
        // The text is no JSON object.
        notSettings,
        // A link that cannot be followed (errorNumber): it is left as it is.
        unfollowableLink,
    };

    Reason reason = Reason::partlyRead;
    int errorNumber = 0;
    unsigned entryType = 0;
    // The keys whose values did not read, and those whose text was not valid
    // UTF-8 (read with U+FFFD in its place).
    QStringList unreadKeys;
    QStringList repairedKeys;
    // The file ends part-way: what followed the keys read is not known.
    bool cut = false;
    // The preferences file, as named.
    FilePath file;
    // Where the file as it was is kept; none when it could not be kept yet
    // (it is then kept aside at the next save).
    std::optional<FilePath> keptAs;

    friend bool operator==(const PreferencesReadProblem&, const PreferencesReadProblem&) = default;
};
