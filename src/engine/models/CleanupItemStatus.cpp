#include "CleanupItemStatus.h"

QString CleanupItemStatus::message() const
{
    if (const auto* skipped = std::get_if<Skipped>(&caseValue))
        return skipped->message;
    if (const auto* failure = std::get_if<Failure>(&caseValue))
        return failure->message;
    return {};
}
