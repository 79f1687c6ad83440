/*
 * Turns a PreferencesReadProblem into the title and lines of the read-problem band. lines() puts
 * three things in order: what was not read, what that means for the settings in effect, and where
 * the file is or will be kept. The helpers word the first part by the problem's reason, and stored
 * keys pass through settingName() so that the user sees names instead of keys.
 */
#include "ReadProblemTexts.h"

#include "engine/stores/AppSettings.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/PathFormatter.h"
#include "engine/util/ProseList.h"
#include "measurement/StorageBreakdownStore.h"
#include "platform/PreferencesFileWriter.h"

#include <QHash>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace ReadProblemTexts {
namespace {

using Reason = PreferencesReadProblem::Reason;

// Joins the keys' names into one phrase, naming each once. Two keys can share a name:
// enabledCategoriesKey and knownCategoriesKey together give a single "the cleanup checks that are
// on".
QString settingNames(const QStringList& keys)
{
    QStringList names;
    for (const QString& key : keys) {
        const QString name = settingName(key);
        if (!names.contains(name))
            names.append(name);
    }
    return ProseList::joined(names, u"and");
}

// Expects the file type bits alone, as in st_mode & S_IFMT. A folder's full mode such as 040755
// equals none of the cases and would come out as a device, as character and block devices do by
// way of the default.
QString kindOfEntry(unsigned entryType)
{
    switch (entryType) {
    case S_IFDIR:
        return QStringLiteral("It is a folder, not a file.");
    case S_IFIFO:
        return QStringLiteral("It is a pipe, not a file.");
    case S_IFSOCK:
        return QStringLiteral("It is a socket, not a file.");
    case S_IFLNK:
        return QStringLiteral("It is a link to something that isn't a file.");
    default:
        return QStringLiteral("It is a device, not a file.");
    }
}

// What was not read, in one or more sentences.
QStringList whatWasNotRead(const PreferencesReadProblem& problem)
{
    switch (problem.reason) {
    // Up to three sentences, as the findings are independent: keys can be unread, the file cut and
    // other keys repaired at once.
    case Reason::partlyRead: {
        QStringList lines;
        if (!problem.unreadKeys.isEmpty())
            lines << QStringLiteral("Not read: %1.").arg(settingNames(problem.unreadKeys));
        if (problem.cut)
            lines << QStringLiteral("The file ends part-way: whatever was stored after the settings read is missing.");
        if (!problem.repairedKeys.isEmpty())
            lines << QStringLiteral("Read with \u201c\uFFFD\u201d in place of text that isn't valid UTF-8: %1.")
                         .arg(settingNames(problem.repairedKeys));
        return lines;
    }
    case Reason::cannotBeRead:
        // The two permission errors get a plain sentence. Other errors use the system's own text,
        // which strerror() gives in the locale's encoding, hence fromLocal8Bit().
        if (problem.errorNumber == EACCES || problem.errorNumber == EPERM)
            return {QStringLiteral("Kuvro isn't allowed to read it.")};
        return {
            QStringLiteral("Reading it failed: %1.").arg(QString::fromLocal8Bit(std::strerror(problem.errorNumber)))};
    case Reason::notAFile:
        return {kindOfEntry(problem.entryType)};
    // The limit is taken from the writer's constant, so the sentence follows it if it changes.
    case Reason::tooLarge:
        return {QStringLiteral("It is larger than %1, more than settings ever take.")
                    .arg(ByteFormatter::format(PreferencesFileWriter::sizeBound))};
    case Reason::empty:
        return {QStringLiteral("It is empty.")};
    case Reason::notSettings:
        return {QStringLiteral("It doesn't hold settings in a form Kuvro reads.")};
    case Reason::unfollowableLink:
        return {QStringLiteral("It is a link that leads nowhere Kuvro can read.")};
    }
    // Reached only by a reason without a case above; lines() then still adds its own sentences.
    return {};
}

} // namespace

// Looks the key up in a table built on the first call. A key that is not in the table is returned
// in curly quotes, so the result always has something to show.
QString settingName(const QString& key)
{
    static const QHash<QString, QString> names{
        {ExclusionStore::key, QStringLiteral("your exclusions")},
        {CleanupHistoryStore::storageKey, QStringLiteral("the cleanup history")},
        {StorageBreakdownStore::cacheKey, QStringLiteral("the last storage measurement")},
        {AppSettings::oldDownloadsDaysKey, QStringLiteral("\u201cTreat downloads as old after\u201d")},
        {AppSettings::installerDaysKey, QStringLiteral("\u201cTreat installers as old after\u201d")},
        {AppSettings::enabledCategoriesKey, QStringLiteral("the cleanup checks that are on")},
        {AppSettings::knownCategoriesKey, QStringLiteral("the cleanup checks that are on")},
        {AppSettings::measureAtLaunchKey, QStringLiteral("\u201cMeasure storage categories automatically\u201d")},
        {AppSettings::largeFilesAutoKey, QStringLiteral("\u201cScan for large files when the tab opens\u201d")},
    };
    return names.value(key, QStringLiteral("\u201c%1\u201d").arg(key));
}

QString title(const PreferencesReadProblem& problem)
{
    return problem.reason == Reason::partlyRead ? QStringLiteral("Kuvro couldn't read all of your settings.")
                                                : QStringLiteral("Kuvro couldn't read your settings file.");
}

QStringList lines(const PreferencesReadProblem& problem, const std::optional<FilePath>& home)
{
    QStringList lines = whatWasNotRead(problem);
    // A partly read file with only repaired keys gets neither sentence, because those settings
    // were read. With unread keys or a cut end, only the settings concerned are said to be at
    // their defaults.
    if (problem.reason != Reason::partlyRead)
        lines << QStringLiteral("Your settings are at their defaults.");
    else if (!problem.unreadKeys.isEmpty() || problem.cut)
        lines << QStringLiteral("Those settings are at their defaults; the others are in effect.");
    // A copy already made is named first. Failing that, a link that cannot be followed is said to
    // stay, and for other reasons the file is said to be kept at the next save.
    if (problem.keptAs)
        lines << QStringLiteral("The file as it was is kept as %1.")
                     .arg(PathFormatter::abbreviated(*problem.keptAs, home));
    else if (problem.reason == Reason::unfollowableLink)
        lines << QStringLiteral("The link is left as it is: %1.").arg(PathFormatter::abbreviated(problem.file, home));
    else
        lines << QStringLiteral("The file as it was, %1, is kept beside your settings when Kuvro next saves them.")
                     .arg(PathFormatter::abbreviated(problem.file, home));
    return lines;
}

} // namespace ReadProblemTexts
