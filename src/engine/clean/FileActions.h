#pragma once

#include "engine/clean/TrashOutcome.h"
#include "platform/BackgroundTask.h"
#include "platform/FileManager.h"
#include "platform/PlatformError.h"

#include <QObject>
#include <functional>

// Moving items to the Trash and the sentences shown when a file operation
// fails. (Opening, revealing and copying paths need the desktop session and
// live in platform/desktop/FileActions.h.)
namespace FileActions {

// Shown for an item that is gone before its turn.
inline const QString missingItemMessage = QStringLiteral("It no longer exists at that location.");

// The sentence to show for a failed file operation on an item.
QString humanMessage(const PlatformError& error);

// Moves each path to the Trash in turn, once, without retries. A path is
// standardized (symbolic links kept) before it is looked at; one where
// nothing exists (a link whose target is gone included) fails with
// missingItemMessage without a move being tried. Blocks until done.
TrashOutcome trashItems(const QList<FilePath>& urls, const FileManager& fileManager = FileManager::defaultManager());

// Runs trashItems on a thread of its own and hands the outcome to `done` on
// the thread of `context` (the main thread). The moves always run to the end:
// destroying the returned task waits for them rather than cutting them short.
// `context` must outlive the task (hold the task in it), and an outcome that
// arrives after `context` started to go away is dropped.
[[nodiscard]] BackgroundTask moveToTrash(QList<FilePath> urls, QObject* context, std::function<void(TrashOutcome)> done,
                                         const FileManager& fileManager = FileManager::defaultManager());

} // namespace FileActions
