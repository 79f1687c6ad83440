/*
 * Holds the fixed facts of the storage categories in one table built at compile time, and works
 * out which folders on this disk belong to a category. Each text getter finds the category's row
 * and makes a new QString from one column of it. locations() does more: it takes the row's folder
 * descriptions, turns them into paths for a home folder, drops those it cannot place, and then
 * drops the ones nested in another. Static checks on the order and completeness of the rows stop
 * the build when the table is wrong, so the lookups do no checking at run time.
 */
#include "StorageCategory.h"

#include "engine/util/CaseTable.h"
#include "engine/util/ProseList.h"
#include "platform/HomeFolder.h"
#include "platform/StandardFolders.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// One folder of a category: an absolute path, a path below the home folder,
// one of the user's standard folders, or the user's cache folder.
struct Folder {
    // Decides which of the other members resolve() reads: `path` for root and home, `kind` for
    // standard, neither for cache.
    enum class Base { root, home, standard, cache };
    Base base = Base::root;
    const char* path = nullptr;
    StandardFolders::Kind kind = StandardFolders::Kind::downloads;
};

constexpr Folder absolute(const char* path)
{
    // The empty braces only zero `kind`; resolve() does not look at it for this base.
    return {Folder::Base::root, path, {}};
}

constexpr Folder inHome(const char* relative)
{
    return {Folder::Base::home, relative, {}};
}

constexpr Folder standard(StandardFolders::Kind kind)
{
    // The null path is never used, since resolve() goes by `kind` alone here.
    return {Folder::Base::standard, nullptr, kind};
}

constexpr Folder userCacheFolder()
{
    return {Folder::Base::cache, nullptr, {}};
}

// A category's folders, in the order they are measured.
class Folders {
public:
    // The fullest rows, media and caches, use three of these.
    static constexpr size_t capacity = 4;

    constexpr Folders(std::initializer_list<Folder> folders)
    {
        // The table is constexpr, so a write past the array happens during constant evaluation and
        // is a compile error. A Folders built at run time would not have that check.
        for (const Folder& folder : folders)
            items[size++] = folder; // more than `capacity` fails to compile
    }

    constexpr const Folder* begin() const { return items.data(); }
    // Ends at the filled part: for downloads `size` is 1, and the three default items behind it
    // are not visited.
    constexpr const Folder* end() const { return items.data() + size; }

private:
    std::array<Folder, capacity> items{};
    size_t size = 0;
};

// The texts are read with fromLatin1, so they have to stay plain ASCII: a non-ASCII character in a
// UTF-8 source would come out as several wrong ones.
struct CategoryFacts {
    StorageCategory::Value value;
    // Also becomes the row id in StorageComposition, so it must differ from "remainder" and
    // "free", which categoryRows() filters out.
    const char* rawValue;
    const char* title;
    const char* systemImage;
    const char* detail;
    const char* colorToken;
    const char* folderWord;
    bool isListedOnAppsScreen;
    Folders folders;
};

using Kind = StandardFolders::Kind;

// One row per case, in declaration order.
constexpr std::array<CategoryFacts, StorageCategory::caseCount> facts{{
    {
        .value = StorageCategory::applications,
        .rawValue = "applications",
        .title = "Applications",
        .systemImage = "app",
        .detail = "/Applications and ~/Applications",
        .colorToken = "categoryApplications",
        .folderWord = "Applications",
        .isListedOnAppsScreen = true,
        .folders = {absolute("/Applications"), inHome("Applications")},
    },
    {
        .value = StorageCategory::downloads,
        .rawValue = "downloads",
        .title = "Downloads",
        .systemImage = "arrow.down.circle",
        .detail = "~/Downloads",
        .colorToken = "categoryDownloads",
        .folderWord = "Downloads",
        .isListedOnAppsScreen = false,
        .folders = {standard(Kind::downloads)},
    },
    {
        .value = StorageCategory::documents,
        .rawValue = "documents",
        .title = "Documents",
        .systemImage = "doc",
        .detail = "~/Documents and ~/Desktop",
        .colorToken = "categoryDocuments",
        .folderWord = "Documents",
        .isListedOnAppsScreen = false,
        .folders = {standard(Kind::documents), standard(Kind::desktop)},
    },
    {
        .value = StorageCategory::media,
        .rawValue = "media",
        .title = "Media",
        .systemImage = "photo.on.rectangle",
        .detail = "~/Pictures, ~/Videos and ~/Music",
        .colorToken = "categoryMedia",
        .folderWord = "media",
        .isListedOnAppsScreen = false,
        .folders = {standard(Kind::pictures), standard(Kind::movies), standard(Kind::music)},
    },
    {
        .value = StorageCategory::developer,
        .rawValue = "developer",
        .title = "Developer",
        .systemImage = "hammer",
        .detail = "~/Library/Developer",
        .colorToken = "categoryDeveloper",
        .folderWord = "developer",
        .isListedOnAppsScreen = false,
        .folders = {inHome("Library/Developer")},
    },
    {
        .value = StorageCategory::caches,
        .rawValue = "caches",
        .title = "Caches & logs",
        .systemImage = "internaldrive",
        .detail = "~/.cache, ~/Library/Caches and ~/Library/Logs",
        .colorToken = "categoryCaches",
        .folderWord = "cache",
        .isListedOnAppsScreen = false,
        .folders = {userCacheFolder(), inHome("Library/Caches"), inHome("Library/Logs")},
    },
}};
static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");

// The array has caseCount entries even when fewer rows are written; a row left out is filled with
// null texts and no folders, and fails here. The Apps screen flag is not tested: a row that omits
// it reads as false.
constexpr bool givesEveryFact(const CategoryFacts& row)
{
    for (const char* text : {row.rawValue, row.title, row.systemImage, row.detail, row.colorToken, row.folderWord}) {
        // The null test has to come first, because reading through a null pointer is not allowed.
        if (!text || !*text)
            return false;
    }
    return row.folders.begin() != row.folders.end();
}
static_assert(std::all_of(facts.begin(), facts.end(), givesEveryFact), "every row gives every fact");

const CategoryFacts& factsOf(StorageCategory category)
{
    return CaseTable::rowOf(facts, category.value());
}

// The folder of `folder` for `home`; none when it depends on a home folder
// there is none of, or is a user folder that is home itself or lies outside it.
std::optional<FilePath> resolve(const Folder& folder, const std::optional<FilePath>& home)
{
    switch (folder.base) {
    case Folder::Base::root:
        return FilePath(folder.path);
    case Folder::Base::home:
        // With home "/home/u", the row entry "Applications" becomes "/home/u/Applications".
        return home ? std::optional(home->appending(folder.path)) : std::nullopt;
    case Folder::Base::standard:
        return home ? StandardFolders::folder(folder.kind, *home) : std::nullopt;
    case Folder::Base::cache:
        return home ? StandardFolders::cacheFolder(*home) : std::nullopt;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new base is not handled.
    return std::nullopt;
}

// `folders` without those inside another of them (the same folder twice, or a
// cache folder set inside ~/Library/Caches), links resolved: each byte is
// counted once. The first of two equal folders stays.
QList<FilePath> withoutNested(const QList<FilePath>& folders)
{
    // Links are resolved once per folder, up front, and used only for comparing.
    QList<FilePath> resolved;
    for (const FilePath& folder : folders)
        resolved.append(folder.canonical());
    QList<FilePath> kept;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        bool nested = false;
        // Each folder is compared with all others, even with ones that are dropped themselves.
        // Being inside is transitive, so the outermost folder of a chain stays and still covers
        // the rest.
        for (qsizetype other = 0; other < folders.size() && !nested; ++other) {
            if (other == i || !resolved[i].isInside(resolved[other]))
                continue;
            // Equal folders: the earlier one stays.
            nested = resolved[i] != resolved[other] || other < i;
        }
        // The path as given is kept, not its resolved form.
        if (!nested)
            kept.append(folders[i]);
    }
    return kept;
}

} // namespace

const QList<StorageCategory>& StorageCategory::allCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialization thread-safe.
    static const QList<StorageCategory> all = CaseTable::casesOf<StorageCategory>(facts);
    return all;
}

std::optional<StorageCategory> StorageCategory::fromRawValue(QStringView rawValue)
{
    return CaseTable::fromRawValue<StorageCategory>(facts, rawValue);
}

QString StorageCategory::rawValue() const
{
    return QString::fromLatin1(factsOf(*this).rawValue);
}

QString StorageCategory::title() const
{
    return QString::fromLatin1(factsOf(*this).title);
}

QString StorageCategory::systemImage() const
{
    return QString::fromLatin1(factsOf(*this).systemImage);
}

QString StorageCategory::detail() const
{
    return QString::fromLatin1(factsOf(*this).detail);
}

QString StorageCategory::colorToken() const
{
    return QString::fromLatin1(factsOf(*this).colorToken);
}

bool StorageCategory::isListedOnAppsScreen() const
{
    return factsOf(*this).isListedOnAppsScreen;
}

QString StorageCategory::folderWord() const
{
    return QString::fromLatin1(factsOf(*this).folderWord);
}

QString StorageCategory::folderList()
{
    QStringList words;
    for (const StorageCategory category : allCases())
        words.append(category.folderWord());
    return ProseList::joined(words, u"and");
}

QList<FilePath> StorageCategory::locations() const
{
    return locations(HomeFolder::path());
}

QList<FilePath> StorageCategory::locations(const std::optional<FilePath>& home) const
{
    // A folder that does not resolve is skipped without failing the category: with no home folder,
    // applications still gives "/Applications", while documents gives an empty list.
    QList<FilePath> folders;
    for (const Folder& folder : factsOf(*this).folders) {
        if (std::optional<FilePath> found = resolve(folder, home))
            folders.append(std::move(*found));
    }
    // Has to follow resolving, since user folders can be set anywhere: a desktop folder inside the
    // documents folder leaves only the latter. Only this category's own folders are compared with
    // each other.
    return withoutNested(folders);
}
