/*
 * Turns byte counts and failures into display text, keeping no state.
 */
#include "TrashNotices.h"

#include "engine/util/ByteFormatter.h"

namespace TrashNotices {

QString freedLine(qint64 bytes)
{
    return ByteFormatter::format(bytes) + QStringLiteral(" will be freed once you empty the Trash.");
}

QStringList failureLines(const QList<FileActions::TrashOutcome::Failure>& failures)
{
    QStringList lines;
    // A failure of /a/b.txt with the message Denied becomes "b.txt: Denied"; no failures give an
    // empty list.
    for (const FileActions::TrashOutcome::Failure& failure : failures)
        lines << failure.id_.fileName() + QStringLiteral(": ") + failure.message;
    return lines;
}

} // namespace TrashNotices
