/*
 * Checks how a stored list of category names survives another version or a second running copy.
 * The first test hands CategoryLists::keepingUnknown a stored list, the list now chosen and the
 * names this version knows, and compares the resulting order. The second gets a join function from
 * CategoryLists::merge and calls it with the value before, this copy's and the other copy's. Both
 * are tables of independent cases.
 */
#include "engine/stores/CategoryLists.h"

#include <gtest/gtest.h>

namespace {
// A name outside this set, such as Photo Caches, counts as unknown and is kept. Old Installers is
// in it, so when current lacks that name it was turned off and is dropped.
const QSet<QString> thisVersion = {"Old Installers", "Old Downloads", "Heavy Files", "Safe Cache"};

// Gives an optional so that one table column can hold a list, std::nullopt or a value of another
// type.
std::optional<PreferenceValue> names(const QStringList& list)
{
    return PreferenceValue(list);
}
} // namespace

// A name a newer version stored stays after the name it followed; one that
// followed no name still there goes first.
TEST(CategoryLists, UnknownNamesKeepTheirPlaces)
{
    // In the row "between two names", Photo Caches follows Old Installers in stored, so it goes
    // straight after it and ahead of the newly chosen Heavy Files.
    const struct {
        const char* name;
        QStringList stored;
        QStringList current;
        QStringList expected;
    } cases[] = {
        {"nothing unknown", {"Old Installers", "Heavy Files"}, {"Heavy Files"}, {"Heavy Files"}},
        {"between two names",
         {"Old Installers", "Photo Caches", "Safe Cache"},
         {"Old Installers", "Heavy Files", "Safe Cache"},
         {"Old Installers", "Photo Caches", "Heavy Files", "Safe Cache"}},
        {"first",
         {"Photo Caches", "Safe Cache"},
         {"Old Downloads", "Safe Cache"},
         {"Photo Caches", "Old Downloads", "Safe Cache"}},
        {"last, two in a row",
         {"Safe Cache", "Photo Caches", "Mail Caches"},
         {"Heavy Files", "Safe Cache"},
         {"Heavy Files", "Safe Cache", "Photo Caches", "Mail Caches"}},
        {"the name it followed is gone: after the one before",
         {"Old Installers", "Heavy Files", "Photo Caches", "Safe Cache"},
         {"Old Installers", "Safe Cache"},
         {"Old Installers", "Photo Caches", "Safe Cache"}},
        {"nothing of this version left", {"Heavy Files", "Photo Caches"}, {}, {"Photo Caches"}},
        {"nothing stored", {}, {"Old Installers"}, {"Old Installers"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CategoryLists::keepingUnknown(c.stored, c.current, thisVersion), c.expected) << c.name;
}

// Two copies each changed the list since they read it: every name either
// turned on or off stays so, whichever copy wrote last.
TEST(CategoryLists, AMergeKeepsEachCopysChangesNameByName)
{
    // Serves as the base when nothing was stored: from these four names mine turned Heavy Files
    // off and theirs Safe Cache, which leaves Old Installers and Old Downloads.
    const QStringList all = {"Old Installers", "Old Downloads", "Heavy Files", "Safe Cache"};
    const auto merge = CategoryLists::merge(all);
    const struct {
        const char* name;
        std::optional<PreferenceValue> base;
        std::optional<PreferenceValue> mine;
        std::optional<PreferenceValue> theirs;
        // Empty when the join leaves no value: in the last row this copy's removal wins over the
        // other's list.
        std::optional<PreferenceValue> expected;
    } cases[] = {
        {"one turned a name off, the other another on", names({"Old Installers", "Heavy Files"}),
         names({"Old Installers"}), names({"Old Installers", "Heavy Files", "Safe Cache"}),
         names({"Old Installers", "Safe Cache"})},
        {"a name turned on here goes after the one it follows here", names({"Old Installers", "Safe Cache"}),
         names({"Old Installers", "Old Downloads", "Safe Cache"}),
         names({"Photo Caches", "Old Installers", "Safe Cache"}),
         names({"Photo Caches", "Old Installers", "Old Downloads", "Safe Cache"})},
        {"both turned the same name off", names(all), names({"Old Installers", "Old Downloads"}),
         names({"Old Installers", "Old Downloads", "Safe Cache"}), names({"Old Installers", "Old Downloads"})},
        {"both turned the same name on: once", names({}), names({"Heavy Files"}), names({"Heavy Files"}),
         names({"Heavy Files"})},
        {"nothing stored when this copy read: every name was on", std::nullopt,
         names({"Old Installers", "Old Downloads", "Safe Cache"}),
         names({"Old Installers", "Old Downloads", "Heavy Files"}), names({"Old Installers", "Old Downloads"})},
        {"their value is no list: mine", names({}), names({"Safe Cache"}), PreferenceValue(qint64(3)),
         names({"Safe Cache"})},
        {"the other copy removed the key: mine", names({}), names({"Safe Cache"}), std::nullopt, names({"Safe Cache"})},
        {"this copy removed the key", names({}), std::nullopt, names({"Safe Cache"}), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merge(c.base, c.mine, c.theirs), c.expected) << c.name;
}
