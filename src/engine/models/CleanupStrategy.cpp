/*
 * Converts removal strategies to and from fixed strings. Matching is case-sensitive, and unknown
 * text gives no strategy rather than a default.
 */
#include "CleanupStrategy.h"

std::optional<CleanupStrategy> CleanupStrategy::fromRawValue(QStringView rawValue)
{
    if (rawValue == u"moveToTrash")
        return CleanupStrategy(moveToTrash);
    if (rawValue == u"safeDelete")
        return CleanupStrategy(safeDelete);
    return std::nullopt;
}

QString CleanupStrategy::rawValue() const
{
    return value_ == safeDelete ? QStringLiteral("safeDelete") : QStringLiteral("moveToTrash");
}
