#pragma once

#include "engine/clean/TrashOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lines of the notices that report a move to the Trash.
namespace TrashNotices {

// "4.2 GB will be freed once you empty the Trash."
QString freedLine(qint64 bytes);
// One line per failure, in order: the file name of its path, ": " and its message.
QStringList failureLines(const QList<FileActions::TrashOutcome::Failure>& failures);

} // namespace TrashNotices
