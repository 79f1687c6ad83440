#include "CleanupItemStatus.h"

QString CleanupItemStatus::message() const
{
    if (const auto* skipped = std::get_if<Skipped>(&m_value))
        return skipped->message;
    if (const auto* failure = std::get_if<Failure>(&m_value))
        return failure->message;
    return {};
}
