/*
 * Words a failed save for the band: title() picks one reason, and lines() adds the folder and what
 * happens next.
 */
#include "SaveProblemTexts.h"

#include "engine/util/PathFormatter.h"

#include <cerrno>

namespace SaveProblemTexts {

QString title(const PreferencesSaveState::Problem& problem)
{
    // The reasons are read as Latin-1, so they must not hold UTF-8 characters such as curly
    // quotes.
    const auto sentence = [](const char* reason) {
        return QStringLiteral("Kuvro can't save your settings: %1.").arg(QLatin1String(reason));
    };
    // Tested before the error number, which is not looked at for such a link.
    if (problem.unfollowableLink)
        return sentence("their file is a link that leads nowhere Kuvro can write");
    switch (problem.errorNumber) {
    case ENOSPC:
        return sentence("the disk is full");
    case EDQUOT:
        return sentence("your disk quota is used up");
    case EROFS:
        return sentence("the disk is read-only");
    case EACCES:
    case EPERM:
        return sentence("it isn't allowed to write to their folder");
    // Errors without a case of their own, such as EIO, share this general reason.
    default:
        return sentence("the disk reported an error");
    }
}

QStringList lines(const PreferencesSaveState::Problem& problem, const std::optional<FilePath>& home)
{
    return {
        QStringLiteral("Folder: %1").arg(PathFormatter::abbreviated(problem.folder, home)),
        QStringLiteral("Your changes stay in effect while Kuvro runs. It tries again with your next change and "
                       "when it quits."),
    };
}

} // namespace SaveProblemTexts
