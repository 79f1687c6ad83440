/*
 * Holds one constant table with a row of texts and rule data per cleanup category, and answers
 * every question about a category from its row. Compile-time checks guard the order and
 * completeness of the rows before any lookup relies on them. The accessors find the row by the
 * category's value and decode its text into a new QString. Rule creation takes one of two paths: a
 * row with an age recipe gets the shared age rule, another row calls its own factory function. The
 * sentence lists read one noun column across all rows.
 */
#include "CleanCategory.h"

#include "engine/scan/AgeRuleRecipe.h"
#include "engine/scan/AgeScanRule.h"
#include "engine/scan/FileNameTests.h"
#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/util/CaseTable.h"
#include "engine/util/ProseList.h"

#include <algorithm>
#include <array>

namespace {

// A field that a row leaves out is null or empty, and the checks below and the choice in makeRule
// depend on that.
struct CategoryFacts {
    CleanCategory::Value value;
    const char* rawValue;
    const char* shortTitle;
    const char* iconName;
    const char* colorToken;
    const char* explanation;
    const char* restoreLine;
    const char* singularNoun;
    const char* pluralNoun;
    const char* scanStartText;
    const char* singularFoundNoun;
    const char* pluralFoundNoun;
    const char* findNoun;
    const char* checkNoun;
    const char* noMatchNoun;
    // The rule: an age recipe, or else the function that builds a rule of
    // its own kind.
    std::optional<AgeRuleRecipe> ageRule;
    // Null in a row that has an age recipe. If both were set, the recipe would win.
    std::shared_ptr<const ScanRule> (*makeRule)(const ScanRuleInputs& inputs);
    // The protected folder the rule takes files from, which the safety
    // policy then opens to this category alone (CleanCategoryTest fails for
    // a rule that walks a protected folder without naming it here).
    std::optional<StandardFolders::Kind> protectedException;
};

// Shared by the two age rows, which divide the folder by name test: one takes what isInstaller
// accepts, the other what isNotInstaller accepts.
constexpr StandardFolders::Kind downloadsFolder[] = {StandardFolders::Kind::downloads};

// One row per case, in declaration order.
constexpr std::array<CategoryFacts, CleanCategory::caseCount> facts{{
    {
        .value = CleanCategory::oldInstallers,
        .rawValue = "Old Installers",
        .shortTitle = "Installers",
        .iconName = "shippingbox.fill",
        .colorToken = "warning",
        .explanation = "Installers and packages older than 7 days. You already ran them.",
        .restoreLine = "Download them again from the source if you need them.",
        .singularNoun = "installer",
        .pluralNoun = "installers",
        .scanStartText = "Looking for old installers…",
        .singularFoundNoun = "old installer",
        .pluralFoundNoun = "old installers",
        .findNoun = "old installers",
        .checkNoun = "installers",
        .noMatchNoun = "old installers",
        .ageRule =
            AgeRuleRecipe{
                .folders = downloadsFolder,
                .accepts = &FileNameTests::isInstaller,
                .ageSetting = &ScanRuleInputs::installerDays,
                .reason = "{EXTENSION} installer downloaded {age}",
                .selectedByDefault = true,
            },
    },
    {
        .value = CleanCategory::oldDownloads,
        .rawValue = "Old Downloads",
        .shortTitle = "Old Downloads",
        .iconName = "arrow.down.circle.fill",
        .colorToken = "blue",
        .explanation = "Downloads untouched for 30+ days.",
        .restoreLine = "Restore from the Trash any time before you empty it.",
        .singularNoun = "download",
        .pluralNoun = "downloads",
        .scanStartText = "Checking Downloads…",
        .singularFoundNoun = "old download",
        .pluralFoundNoun = "old downloads",
        .findNoun = "downloads",
        .checkNoun = "downloads",
        .noMatchNoun = "stale downloads",
        .ageRule =
            AgeRuleRecipe{
                .folders = downloadsFolder,
                .accepts = &FileNameTests::isNotInstaller,
                .ageSetting = &ScanRuleInputs::downloadsDays,
                .reason = "Downloaded {age}",
                .selectedByDefault = true,
            },
    },
    {
        .value = CleanCategory::heavyFiles,
        .rawValue = "Heavy Files",
        .shortTitle = "Heavy Files",
        .iconName = "scalemass.fill",
        .colorToken = "purple",
        .explanation = "Single files over 500 MB in Downloads, Desktop and Videos.",
        .restoreLine = "Restore from the Trash any time before you empty it.",
        .singularNoun = "file",
        .pluralNoun = "files",
        .scanStartText = "Finding heavy files…",
        .singularFoundNoun = "heavy file",
        .pluralFoundNoun = "heavy files",
        .findNoun = "heavy files",
        .checkNoun = "heavy files",
        .noMatchNoun = "heavy files",
        .makeRule = &HeavyFilesRule::make,
    },
    {
        .value = CleanCategory::safeCache,
        .rawValue = "Safe Cache",
        .shortTitle = "Caches",
        .iconName = "internaldrive.fill",
        .colorToken = "safe",
        .explanation = "Caches on Kuvro's allow list. Rebuilt on demand.",
        .restoreLine = "Apps rebuild them automatically.",
        .singularNoun = "cache folder",
        .pluralNoun = "cache folders",
        .scanStartText = "Checking safe caches…",
        .singularFoundNoun = "cache folder",
        .pluralFoundNoun = "cache folders",
        .findNoun = "caches",
        .checkNoun = "caches",
        .noMatchNoun = "disposable caches",
        .makeRule = &SafeCacheRule::make,
    },
}};
// The array's size comes from caseCount, so a forgotten last row would still compile as a zeroed
// one, with the value of oldInstallers (0) instead of its own.
static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");

// Tells at compile time whether a row is complete. A zeroed row fails at its first text, because
// its pointers are null.
constexpr bool givesEveryFact(const CategoryFacts& row)
{
    for (const char* text :
         {row.rawValue, row.shortTitle, row.iconName, row.colorToken, row.explanation, row.restoreLine,
          row.singularNoun, row.pluralNoun, row.scanStartText, row.singularFoundNoun, row.pluralFoundNoun, row.findNoun,
          row.checkNoun, row.noMatchNoun}) {
        // The null test must come first: reading through a null pointer is not allowed in a
        // constant expression. An empty text is refused just like a missing one.
        if (!text || !*text)
            return false;
    }
    // An age recipe walks some folder, for an age, and says why it offers a file.
    if (row.ageRule) {
        // The age comes either from a setting or from a fixed number of days. Both age rows name a
        // setting, so their fixedAgeDays doesn't matter; without a setting, a value of 0 would
        // stop the build and 1 would pass.
        const AgeRuleRecipe& recipe = *row.ageRule;
        if (recipe.folders.empty() || !recipe.reason || !*recipe.reason
            || (!recipe.ageSetting && recipe.fixedAgeDays < 1))
            return false;
    }
    // makeRule and the recipe's name test are not compared here: a
    // sanitizer build does not take a function's address as a constant.
    // CleanCategoryTest builds every rule.
    return true;
}
static_assert(std::all_of(facts.begin(), facts.end(), givesEveryFact), "every row gives every fact");

// The order the cleanup screen's introduction names the categories in.
constexpr std::array<CleanCategory::Value, CleanCategory::caseCount> checkOrder{
    CleanCategory::oldDownloads, CleanCategory::oldInstallers, CleanCategory::heavyFiles, CleanCategory::safeCache};
// A new case raises caseCount and so lengthens this array. If its entry were forgotten, the last
// element would be 0, a second oldInstallers.
static_assert(CaseTable::namesEveryCaseOnce(checkOrder), "the introduction names every category once");

// The row belongs to the constant table and lives as long as the program, so references and
// pointers into it stay valid.
const CategoryFacts& factsOf(CleanCategory category)
{
    return CaseTable::rowOf(facts, category.value());
}

// Some texts contain non-ASCII characters such as "…", so the bytes must be decoded as UTF-8.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The categories' `noun` in `order`, as running text joined with `conjunction`.
template <typename Order>
QString listed(const Order& order, const char* CategoryFacts::*noun, QStringView conjunction)
{
    // `noun` is a pointer to member that picks the table column, so one function serves all three
    // sentences. The conversion to CleanCategory lets `order` hold either plain enumerators or
    // categories.
    QStringList nouns;
    for (const auto category : order)
        nouns.append(text(factsOf(CleanCategory(category)).*noun));
    return ProseList::joined(nouns, conjunction);
}

} // namespace

const QList<CleanCategory>& CleanCategory::allCases()
{
    // Built on the first call and then shared; the language makes this initialization safe when
    // several threads call at once.
    static const QList<CleanCategory> all = CaseTable::casesOf<CleanCategory>(facts);
    return all;
}

std::optional<CleanCategory> CleanCategory::fromRawValue(QStringView rawValue)
{
    return CaseTable::fromRawValue<CleanCategory>(facts, rawValue);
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

QString CleanCategory::colorToken() const
{
    return text(factsOf(*this).colorToken);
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
    // Zero takes the plural: for heavyFiles, 0 gives "files", 1 gives "file" and 2 gives "files".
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

std::shared_ptr<const ScanRule> CleanCategory::makeRule(const ScanRuleInputs& inputs) const
{
    const CategoryFacts& row = factsOf(*this);
    // oldInstallers and oldDownloads go to AgeScanRule, which is handed the category as well
    // because one class serves both. heavyFiles and safeCache have no recipe and use the factory
    // in their row.
    if (row.ageRule || !row.makeRule)
        return AgeScanRule::make(*this, inputs);
    return row.makeRule(inputs);
}

const AgeRuleRecipe* CleanCategory::ageRule() const
{
    const CategoryFacts& row = factsOf(*this);
    // Points into the constant table, so the caller must not delete it and may keep it.
    return row.ageRule ? &*row.ageRule : nullptr;
}

std::optional<StandardFolders::Kind> CleanCategory::protectedFolderException() const
{
    // All four rows leave this field out, so each category currently gets an empty answer. Naming
    // a folder in a row is what changes that.
    return factsOf(*this).protectedException;
}

QString CleanCategory::findNoun() const
{
    return text(factsOf(*this).findNoun);
}

QString CleanCategory::checkNoun() const
{
    return text(factsOf(*this).checkNoun);
}

QString CleanCategory::noMatchNoun() const
{
    return text(factsOf(*this).noMatchNoun);
}

QString CleanCategory::findList()
{
    // Gives "old installers, downloads, heavy files and caches".
    return listed(allCases(), &CategoryFacts::findNoun, u"and");
}

QString CleanCategory::checkList()
{
    // Uses its own order, so downloads come before installers here.
    return listed(checkOrder, &CategoryFacts::checkNoun, u"and");
}

QString CleanCategory::noMatchList()
{
    // Joined with "or" because the sentence is a negative one: "No old installers, stale
    // downloads, … matched."
    return listed(allCases(), &CategoryFacts::noMatchNoun, u"or");
}
