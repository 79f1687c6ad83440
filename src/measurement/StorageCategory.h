#pragma once

#include "platform/FilePath.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The six groups of folders the storage breakdown sums, in their fixed order
// (the order of measuring and of every list built from them). Compares,
// orders and switches like its enumeration.
class StorageCategory {
public:
    enum Value : quint8 { applications, downloads, documents, media, developer, caches };

    constexpr StorageCategory(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // The six categories in their order.
    static constexpr std::array<StorageCategory, 6> allCases()
    {
        return {applications, downloads, documents, media, developer, caches};
    }
    // The category whose raw value is exactly `rawValue` (case-sensitive).
    static std::optional<StorageCategory> fromRawValue(QStringView rawValue);

    // "applications", "downloads", ...: the stored form and the identifier.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    // The symbol's name in the icon map.
    QString systemImage() const;
    // Display text naming the folders ("~" is never expanded).
    QString detail() const;

    // The folders whose sizes make up the category, for the current user's
    // home folder; built anew on every call, existence not tested. The
    // downloads, desktop, documents, pictures, music and videos folders are
    // the user's own (StandardFolders); the others have fixed names.
    QList<FilePath> locations() const;
    // The same for a given home folder. Without one, only folders that do
    // not depend on it ("/Applications").
    QList<FilePath> locations(const std::optional<FilePath>& home) const;

private:
    Value m_value;
};

inline size_t qHash(StorageCategory category, size_t seed = 0) noexcept
{
    return ::qHash(int(category), seed);
}
