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

namespace {

struct Texts {
    const char* rawValue;
    const char* title;
    const char* systemImage;
    const char* detail;
};

// By category, in declaration order.
constexpr Texts texts[] = {
    {"applications", "Applications", "app", "/Applications and ~/Applications"},
    {"downloads", "Downloads", "arrow.down.circle", "~/Downloads"},
    {"documents", "Documents", "doc", "~/Documents and ~/Desktop"},
    {"media", "Media", "photo.on.rectangle", "~/Pictures, ~/Movies and ~/Music"},
    {"developer", "Developer", "hammer", "~/Library/Developer"},
    {"caches", "Caches & logs", "internaldrive", "~/Library/Caches and ~/Library/Logs"},
};

} // namespace

QString StorageCategory::rawValue() const
{
    return QString::fromLatin1(texts[m_value].rawValue);
}

QString StorageCategory::title() const
{
    return QString::fromLatin1(texts[m_value].title);
}

QString StorageCategory::systemImage() const
{
    return QString::fromLatin1(texts[m_value].systemImage);
}

QString StorageCategory::detail() const
{
    return QString::fromLatin1(texts[m_value].detail);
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
