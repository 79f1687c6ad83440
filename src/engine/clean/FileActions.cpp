/*
 * Moves paths to the Trash and turns platform errors into sentences for the user. The loop over
 * the paths runs on the calling thread and puts each refused move into words as it goes. The
 * asynchronous form runs that same loop in a background task, then posts the finished outcome to
 * the main thread.
 */
#include "FileActions.h"

#include "platform/MainThread.h"

#include <cerrno>

namespace FileActions {

QString humanMessage(const PlatformError& error)
{
    static const QString permission =
        QStringLiteral("The system didn't allow Kuvro to touch it. Check that you own it and can write to its folder.");
    static const QString readOnly = QStringLiteral("The disk it lives on is read-only.");
    static const QString full = QStringLiteral("The disk is too full to complete the move.");
    static const QString busy = QStringLiteral("It is in use by another app. Quit that app and try again.");

    // Cocoa and POSIX number their errors separately, so the domain is settled before the code is
    // compared.
    if (error.isCocoa()) {
        switch (error.code) {
        case PlatformError::fileNoSuchFile:
        case PlatformError::fileReadNoSuchFile:
            return missingItemMessage;
        case PlatformError::fileReadNoPermission:
        case PlatformError::fileWriteNoPermission:
            return permission;
        case PlatformError::fileWriteVolumeReadOnly:
            return readOnly;
        case PlatformError::fileWriteOutOfSpace:
            return full;
        case PlatformError::fileLocking:
            return busy;
        case PlatformError::fileWriteFileExists:
            return QStringLiteral("An item with the same name is already in the Trash.");
        default:
            return error.description;
        }
    }
    // Outside both domains the code can't be interpreted here, so the error's own description is
    // shown.
    if (!error.isPosix())
        return error.description;
    switch (error.code) {
    case ENOENT:
        return missingItemMessage;
    case EACCES:
    case EPERM:
        return permission;
    case EROFS:
        return readOnly;
    case ENOSPC:
        return full;
    case EBUSY:
        return busy;
    case ENOTCONN:
    case ENXIO:
    case ENODEV:
        return QStringLiteral("The disk became unavailable.");
    default:
        return error.description;
    }
}

TrashOutcome trashItems(const QList<FilePath>& urls, const FileManager& fileManager)
{
    TrashOutcome outcome;
    for (const FilePath& url : urls) {
        const FilePath standard = url.standardized();
        if (!fileManager.fileExists(standard)) {
            outcome.failures.append({url, missingItemMessage});
            continue;
        }
        // An item that vanishes after the check above still ends in `failures`, through the error
        // returned here.
        const auto result = fileManager.trashItem(standard);
        if (const auto* error = std::get_if<PlatformError>(&result)) {
            outcome.failures.append({url, humanMessage(*error)});
        } else {
            // `moved` and `trashedURLs` grow together, so equal indexes belong to the same item.
            outcome.moved.append(url);
            outcome.trashedURLs.append(std::get<FilePath>(result));
        }
    }
    return outcome;
}

BackgroundTask moveToTrash(QList<FilePath> urls, QObject* context, std::function<void(TrashOutcome)> done,
                           const FileManager& fileManager)
{
    // The stop token is ignored, which is why a started list runs to its end. `fileManager` is
    // captured by reference and must outlive the task.
    return BackgroundTask::start(
        [urls = std::move(urls), context, done = std::move(done), &fileManager](std::stop_token) {
            TrashOutcome outcome = trashItems(urls, fileManager);
            // The posted call owns its copy of `done` and the outcome, so it doesn't depend on the
            // task's closure still existing.
            MainThread::post(context, [done, outcome = std::move(outcome)] { done(outcome); });
        });
}

} // namespace FileActions
