/*
 * Reads the message from whichever alternative the status holds; success carries none.
 */
#include "CleanupItemStatus.h"

QString CleanupItemStatus::message() const
{
    if (const auto* skipped = std::get_if<Skipped>(&value_))
        return skipped->message;
    if (const auto* failure = std::get_if<Failure>(&value_))
        return failure->message;
    return {};
}
