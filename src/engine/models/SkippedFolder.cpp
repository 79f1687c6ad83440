/*
 * Joins path and reason, so one folder with two reasons gives two identities.
 */
#include "SkippedFolder.h"

QByteArray SkippedFolder::id() const
{
    return path.native() + '|' + reason.toUtf8();
}
