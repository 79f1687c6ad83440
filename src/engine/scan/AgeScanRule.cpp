/*
 * Runs a category's age recipe as a scan rule. The factory turns the recipe and the scan's inputs
 * into folders and a number of days; the scan fetches the recipe again from the category and hands
 * a name test and an age test to FileRuleWalk, which does the walking, the policy check and the
 * reporting. Folders are announced at construction, so rules sharing walks must all be built
 * before the first one scans.
 */
#include "AgeScanRule.h"

#include "engine/scan/AgeRuleRecipe.h"
#include "engine/scan/FileAge.h"
#include "engine/scan/FileRuleWalk.h"
#include "engine/util/AgeMeasure.h"
#include "engine/util/ItemIds.h"

namespace {
// The recipe's reason with the age text and the file's extension put in.
QString reasonFor(const AgeRuleRecipe& recipe, const ListedFile& file, const QString& age)
{
    // The extension goes in first and in upper case, so a file name holding "{age}" arrives as
    // "{AGE}" and the second, case-sensitive replacement leaves it alone.
    return QString::fromUtf8(recipe.reason)
        .replace(QLatin1String("{EXTENSION}"), file.lowercasedExtension().toUpper())
        .replace(QLatin1String("{age}"), age);
}
}

AgeScanRule::AgeScanRule(CleanCategory category, QList<FilePath> searchDirectories, int thresholdDays,
                         std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                         std::optional<QDateTime> referenceDate, ScanEnvironment environment)
    : category_(category), searchDirectories_(std::move(searchDirectories)), thresholdDays_(thresholdDays),
      safetyPolicy_(std::move(safetyPolicy)), referenceDate_(std::move(referenceDate)),
      scanEnvironment(std::move(environment))
{
    // Reads the members, since the parameters have been moved from by now.
    FileRuleWalk::announce(scanEnvironment, searchDirectories_);
}

std::shared_ptr<const ScanRule> AgeScanRule::make(CleanCategory category, const ScanRuleInputs& inputs)
{
    const AgeRuleRecipe* recipe = category.ageRule();
    // With no folders the scan has nothing to walk and returns no items.
    if (!recipe)
        return std::make_shared<const AgeScanRule>(category, QList<FilePath>(), 0, inputs.policy);
    const QList<StandardFolders::Kind> kinds(recipe->folders.begin(), recipe->folders.end());
    // A setting wins over the fixed age, which counts only when the recipe names no setting.
    const int days = recipe->ageSetting ? inputs.*(recipe->ageSetting) : recipe->fixedAgeDays;
    ScanEnvironment environment;
    environment.sharedWalks = inputs.sharedWalks;
    return std::make_shared<const AgeScanRule>(
        category, inputs.home ? StandardFolders::folders(kinds, *inputs.home) : QList<FilePath>(), days, inputs.policy,
        std::nullopt, std::move(environment));
}

RuleScanOutput AgeScanRule::scan(const ScanProgressCallback& progress, std::stop_token stop) const
{
    const AgeRuleRecipe* recipe = category_.ageRule();
    // Taken once, so a long scan measures all its files against the same moment.
    const AgeMeasure ages(referenceDate_.value_or(scanEnvironment.clock->now()), thresholdDays_);
    const auto nameTest = [recipe](const ListedFile& file) {
        return recipe && recipe->accepts && recipe->accepts(file.lowercasedExtension());
    };
    const auto judge = [&](const ListedFile& file, const FileResourceInfo& info,
                           const std::optional<FileFacts>& facts) -> std::optional<CleanItem> {
        // A file with no known date is not offered, as its age cannot be shown.
        const std::optional<QDateTime> date = FileAge::ageDate(info, facts);
        if (!date || !ages.isOlder(*date))
            return std::nullopt;
        // The recipe is not null here: the name test refuses every file without one, and the walk
        // judges only files that passed it.
        return CleanItem(ItemIds::next(), file.path(), std::nullopt, info.logicalSize, info.allocatedSize, date,
                         category_, reasonFor(*recipe, file, ages.description(*date)), CleanupStrategy::moveToTrash,
                         recipe->selectedByDefault);
    };
    return FileRuleWalk(category_, safetyPolicy_, scanEnvironment)
        .run(searchDirectories_, nameTest, judge, progress, stop);
}
