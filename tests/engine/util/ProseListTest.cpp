/*
 * Checks how a list of items is joined into running text, from no items to four, with the
 * conjunction chosen by the caller.
 */
#include "engine/util/ProseList.h"

#include <gtest/gtest.h>

TEST(ProseList, JoinsWithCommasAndTheConjunctionBeforeTheLast)
{
    // The conjunction replaces the last comma. An empty item still gets its separator, hence " and
    // b".
    const struct {
        QStringList items;
        const char* conjunction;
        const char* expected;
    } cases[] = {
        {{}, "and", ""},
        {{"caches"}, "and", "caches"},
        {{"installers", "caches"}, "or", "installers or caches"},
        {{"a", "b", "c"}, "and", "a, b and c"},
        {{"old installers", "downloads", "heavy files", "caches"},
         "and",
         "old installers, downloads, heavy files and caches"},
        {{"", "b"}, "and", " and b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProseList::joined(c.items, QString::fromLatin1(c.conjunction)), c.expected) << c.items.join('|');
}
