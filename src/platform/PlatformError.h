#pragma once

#include <QString>
#include <memory>
#include <optional>

// The platform's error value: a domain naming the error family, an integer
// code within it, a sentence describing it, and optionally the lower-level
// error that caused it. POSIX errors carry errno values, compared by their
// names (EACCES, ENOENT...) so the meaning holds whatever the numbering.
struct PlatformError {
    static inline const QString posixDomain = QStringLiteral("NSPOSIXErrorDomain");
    static inline const QString cocoaDomain = QStringLiteral("NSCocoaErrorDomain");

    // File error codes of the Cocoa-style domain.
    enum CocoaCode : int {
        fileNoSuchFile = 4,
        fileLocking = 255,
        fileReadUnknown = 256,
        fileReadNoPermission = 257,
        fileReadNoSuchFile = 260,
        fileWriteUnknown = 512,
        fileWriteNoPermission = 513,
        fileWriteFileExists = 516,
        fileWriteOutOfSpace = 640,
        fileWriteVolumeReadOnly = 642,
    };

    QString domain;
    int code = 0;
    QString description;
    std::shared_ptr<const PlatformError> underlying;

    // A POSIX error for `errnoValue`; the description defaults to strerror's.
    static PlatformError posix(int errnoValue, const QString& description = {});
    static PlatformError cocoa(int code, const QString& description,
                               std::optional<PlatformError> underlying = std::nullopt);

    bool isPosix() const { return domain == posixDomain; }
    bool isCocoa() const { return domain == cocoaDomain; }
    // True for a POSIX error with this errno value.
    bool isPosix(int errnoValue) const { return isPosix() && code == errnoValue; }
    bool isCocoa(int cocoaCode) const { return isCocoa() && code == cocoaCode; }
};
