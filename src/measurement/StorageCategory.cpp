#include "StorageCategory.h"

#include "platform/HomeFolder.h"

std::optional<StorageCategory> StorageCategory::fromRawValue(QStringView rawValue)
{
    for (StorageCategory category : allCases()) {
        if (category.rawValue() == rawValue)
            return category;
    }
    return std::nullopt;
}

QString StorageCategory::rawValue() const
{
    switch (m_value) {
    case applications: return QStringLiteral("applications");
    case downloads: return QStringLiteral("downloads");
    case documents: return QStringLiteral("documents");
    case media: return QStringLiteral("media");
    case developer: return QStringLiteral("developer");
    case caches: return QStringLiteral("caches");
    }
    return {};
}

QString StorageCategory::title() const
{
    switch (m_value) {
    case applications: return QStringLiteral("Applications");
    case downloads: return QStringLiteral("Downloads");
    case documents: return QStringLiteral("Documents");
    case media: return QStringLiteral("Media");
    case developer: return QStringLiteral("Developer");
    case caches: return QStringLiteral("Caches & logs");
    }
    return {};
}

QString StorageCategory::systemImage() const
{
    switch (m_value) {
    case applications: return QStringLiteral("app");
    case downloads: return QStringLiteral("arrow.down.circle");
    case documents: return QStringLiteral("doc");
    case media: return QStringLiteral("photo.on.rectangle");
    case developer: return QStringLiteral("hammer");
    case caches: return QStringLiteral("internaldrive");
    }
    return {};
}

QString StorageCategory::detail() const
{
    switch (m_value) {
    case applications: return QStringLiteral("/Applications and ~/Applications");
    case downloads: return QStringLiteral("~/Downloads");
    case documents: return QStringLiteral("~/Documents and ~/Desktop");
    case media: return QStringLiteral("~/Pictures, ~/Movies and ~/Music");
    case developer: return QStringLiteral("~/Library/Developer");
    case caches: return QStringLiteral("~/Library/Caches and ~/Library/Logs");
    }
    return {};
}

QList<FilePath> StorageCategory::locations() const
{
    return locations(HomeFolder::path());
}

QList<FilePath> StorageCategory::locations(const std::optional<FilePath>& home) const
{
    QList<FilePath> folders;
    if (m_value == applications)
        folders.append(FilePath("/Applications"));
    if (!home)
        return folders;
    const auto inHome = [&](const char* relative) { folders.append(home->appending(relative)); };
    switch (m_value) {
    case applications: inHome("Applications"); break;
    case downloads: inHome("Downloads"); break;
    case documents: inHome("Documents"); inHome("Desktop"); break;
    case media: inHome("Pictures"); inHome("Movies"); inHome("Music"); break;
    case developer: inHome("Library/Developer"); break;
    case caches: inHome("Library/Caches"); inHome("Library/Logs"); break;
    }
    return folders;
}
