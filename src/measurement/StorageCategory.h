#pragma once

#include "platform/FilePath.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The six groups of folders the storage breakdown sums, in their fixed order
// (the order of measuring and of every list built from them). Compares,
// orders and switches like its enumeration.
//
// Every fact about a case (texts, symbol, colour token, folders) is one row
// of the table in StorageCategory.cpp; a new case adds an enumerator here,
// raises caseCount, and adds its row there (the build fails while they
// disagree). Nothing else lists the cases.
class StorageCategory {
public:
    enum Value : quint8 { applications, downloads, documents, media, developer, caches };
    // The number of cases: the last enumerator + 1.
    static constexpr int caseCount = caches + 1;

    constexpr StorageCategory(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }
    constexpr Value value() const { return value_; }

    // Every case, in declaration order.
    static const QList<StorageCategory>& allCases();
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
    // The name of the theme colour the category is drawn in
    // ("categoryMedia"); the design layer maps it to the colour.
    QString colorToken() const;
    // Its contents are listed one by one on the Apps screen, which its
    // segment and its detail sheet lead to.
    bool isListedOnAppsScreen() const;
    // The word for its folders where a sentence names every category's:
    // "media" in "your Applications, Downloads, Documents, media, developer
    // and cache folders".
    QString folderWord() const;
    // Every category's folder word, in category order, as running text.
    static QString folderList();

    // The folders whose sizes make up the category, for the current user's
    // home folder; built anew on every call, existence not tested. The
    // downloads, desktop, documents, pictures, music and videos folders and
    // the cache folder are the user's own (StandardFolders); the others have
    // fixed names. A folder inside another of the category's folders is left
    // out, so nothing is counted twice.
    QList<FilePath> locations() const;
    // The same for a given home folder. Without one, only folders that do
    // not depend on it ("/Applications").
    QList<FilePath> locations(const std::optional<FilePath>& home) const;

private:
    Value value_;
};

inline size_t qHash(StorageCategory category, size_t seed = 0) noexcept
{
    return ::qHash(int(category), seed);
}
