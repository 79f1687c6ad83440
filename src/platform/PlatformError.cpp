/*
 * Builds error values in the POSIX and Cocoa domains, wrapping an optional cause.
 */
#include "PlatformError.h"

#include <cstring>

PlatformError PlatformError::posix(int errnoValue, const QString& description)
{
    PlatformError error;
    error.domain = posixDomain;
    error.code = errnoValue;
    error.description = description.isEmpty() ? QString::fromLocal8Bit(std::strerror(errnoValue)) : description;
    return error;
}

PlatformError PlatformError::cocoa(int code, const QString& description, std::optional<PlatformError> underlying)
{
    PlatformError error;
    error.domain = cocoaDomain;
    error.code = code;
    error.description = description;
    // The struct cannot hold itself by value, so the cause moves to the heap; copies of the error
    // share it, and without one the pointer stays null.
    if (underlying)
        error.underlying = std::make_shared<const PlatformError>(std::move(*underlying));
    return error;
}
