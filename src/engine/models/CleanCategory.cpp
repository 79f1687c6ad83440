#include "CleanCategory.h"

#include "engine/util/CaseTable.h"

#include <array>

namespace {

struct CategoryFacts {
    CleanCategory::Value value;
    const char* rawValue;
    const char* shortTitle;
    const char* iconName;
    const char* explanation;
    const char* restoreLine;
    const char* singularNoun;
    const char* pluralNoun;
    const char* scanStartText;
    const char* singularFoundNoun;
    const char* pluralFoundNoun;
};

// One row per case, in declaration order.
constexpr std::array<CategoryFacts, CleanCategory::caseCount> facts{{
    {CleanCategory::oldInstallers, "Old Installers", "Installers", "shippingbox.fill",
     "Installers and packages older than 7 days. You already ran them.",
     "Download them again from the source if you need them.", "installer", "installers",
     "Looking for old installers…", "old installer", "old installers"},
    {CleanCategory::oldDownloads, "Old Downloads", "Old Downloads", "arrow.down.circle.fill",
     "Downloads untouched for 30+ days.", "Restore from the Trash any time before you empty it.", "download",
     "downloads", "Checking Downloads…", "old download", "old downloads"},
    {CleanCategory::heavyFiles, "Heavy Files", "Heavy Files", "scalemass.fill",
     "Single files over 500 MB in Downloads, Desktop and Videos.",
     "Restore from the Trash any time before you empty it.", "file", "files", "Finding heavy files…", "heavy file",
     "heavy files"},
    {CleanCategory::safeCache, "Safe Cache", "Caches", "internaldrive.fill",
     "Caches on Kuvro's allow list. Rebuilt on demand.", "Apps rebuild them automatically.", "cache folder",
     "cache folders", "Checking safe caches…", "cache folder", "cache folders"},
}};

static_assert(CaseTable::followsCaseOrder(facts, &CategoryFacts::value), "one row per case, in declaration order");

const CategoryFacts& factsOf(CleanCategory category)
{
    return facts[static_cast<size_t>(category.sortOrder())];
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

const QList<CleanCategory>& CleanCategory::allCases()
{
    static const QList<CleanCategory> all = [] {
        QList<CleanCategory> cases;
        for (const CategoryFacts& row : facts)
            cases.append(row.value);
        return cases;
    }();
    return all;
}

std::optional<CleanCategory> CleanCategory::fromRawValue(QStringView rawValue)
{
    for (const CleanCategory category : allCases()) {
        if (category.rawValue() == rawValue)
            return category;
    }
    return std::nullopt;
}

QString CleanCategory::rawValue() const
{
    return text(factsOf(*this).rawValue);
}

QString CleanCategory::shortTitle() const
{
    return text(factsOf(*this).shortTitle);
}

QString CleanCategory::iconName() const
{
    return text(factsOf(*this).iconName);
}

QString CleanCategory::explanation() const
{
    return text(factsOf(*this).explanation);
}

QString CleanCategory::restoreLine() const
{
    return text(factsOf(*this).restoreLine);
}

QString CleanCategory::itemNoun(qint64 count) const
{
    const CategoryFacts& row = factsOf(*this);
    return text(count == 1 ? row.singularNoun : row.pluralNoun);
}

QString CleanCategory::scanStartText() const
{
    return text(factsOf(*this).scanStartText);
}

QString CleanCategory::foundNoun(qint64 count) const
{
    const CategoryFacts& row = factsOf(*this);
    return text(count == 1 ? row.singularFoundNoun : row.pluralFoundNoun);
}
