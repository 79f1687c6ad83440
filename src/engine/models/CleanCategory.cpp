#include "CleanCategory.h"

#include <array>

namespace {

struct CategoryTexts {
    const char* rawValue;
    const char* iconName;
    const char* explanation;
    const char* restoreLine;
    const char* singularNoun;
    const char* pluralNoun;
};

// One row per case, in declaration order.
constexpr std::array<CategoryTexts, 4> texts{{
    {"Old Installers", "shippingbox.fill", "Installers and DMGs older than 7 days. You already ran them.",
     "Download them again from the source if you need them.", "installer", "installers"},
    {"Old Downloads", "arrow.down.circle.fill", "Downloads untouched for 30+ days.",
     "Restore from the Trash any time before you empty it.", "download", "downloads"},
    {"Heavy Files", "scalemass.fill", "Single files over 500 MB in Downloads, Desktop and Videos.",
     "Restore from the Trash any time before you empty it.", "file", "files"},
    {"Safe Cache", "internaldrive.fill", "Caches on Kuvro's allow list. Rebuilt on demand.",
     "Apps rebuild them automatically.", "cache folder", "cache folders"},
}};

const CategoryTexts& textsOf(CleanCategory category)
{
    return texts[static_cast<size_t>(category.sortOrder())];
}

} // namespace

const QList<CleanCategory>& CleanCategory::allCases()
{
    static const QList<CleanCategory> all{oldInstallers, oldDownloads, heavyFiles, safeCache};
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
    return QString::fromUtf8(textsOf(*this).rawValue);
}

QString CleanCategory::iconName() const
{
    return QString::fromUtf8(textsOf(*this).iconName);
}

QString CleanCategory::explanation() const
{
    return QString::fromUtf8(textsOf(*this).explanation);
}

QString CleanCategory::restoreLine() const
{
    return QString::fromUtf8(textsOf(*this).restoreLine);
}

QString CleanCategory::itemNoun(qint64 count) const
{
    const CategoryTexts& row = textsOf(*this);
    return QString::fromUtf8(count == 1 ? row.singularNoun : row.pluralNoun);
}
