#include "StorageCategory.h"

#include "platform/HomeFolder.h"
#include "platform/StandardFolders.h"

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
    {"media", "Media", "photo.on.rectangle", "~/Pictures, ~/Videos and ~/Music"},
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
    // The user's own folders (user-dirs.dirs); one that is home itself or
    // lies outside it is left out.
    const auto standard = [&](StandardFolders::Kind kind) {
        if (const std::optional<FilePath> folder = StandardFolders::folder(kind, *home))
            folders.append(*folder);
    };
    using Kind = StandardFolders::Kind;
    switch (m_value) {
    case applications: inHome("Applications"); break;
    case downloads: standard(Kind::downloads); break;
    case documents: standard(Kind::documents); standard(Kind::desktop); break;
    case media: standard(Kind::pictures); standard(Kind::movies); standard(Kind::music); break;
    case developer: inHome("Library/Developer"); break;
    case caches: inHome("Library/Caches"); inHome("Library/Logs"); break;
    }
    return folders;
}
