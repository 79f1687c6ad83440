/*
 * Checks which of two candidates becomes the home folder: the environment's value is tried first,
 * the password database's second. The first test passes plain strings, the other makes a real link
 * in a temporary folder, as only the file system can tell that such a path leads to the root.
 */
#include "platform/HomeFolder.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(HomeFolder, ChoosesAnAbsoluteHomeOtherThanRoot)
{
    using Q = std::optional<QByteArray>;
    const struct {
        Q environment;
        Q passwordDatabase;
        Q expected;
    } cases[] = {
        {"/home/ada", "/home/other", "/home/ada"},
        {"/home/ada/", std::nullopt, "/home/ada"},
        {"relative/home", "/home/ada", "/home/ada"},
        {"", "/home/ada", "/home/ada"},
        {std::nullopt, "/home/ada", "/home/ada"},
        {"/", "/home/ada", "/home/ada"},
        {"/", "/", std::nullopt},
        {"//.", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto home = HomeFolder::choose(c.environment, c.passwordDatabase);
        // This must be an ASSERT: it ends the test on a mismatch, so expected surely holds a value
        // when it is dereferenced below.
        ASSERT_EQ(home.has_value(), c.expected.has_value()) << c.environment.value_or("<unset>").constData();
        if (home) {
            EXPECT_EQ(home->native(), *c.expected);
        }
    }
}

TEST(HomeFolder, RefusesAHomeThatIsALinkToTheRoot)
{
    TempDir tmp;
    const QByteArray link = tmp.file("home-link");
    ASSERT_EQ(::symlink("/", link.constData()), 0);
    EXPECT_EQ(HomeFolder::choose(link, std::nullopt), std::nullopt);
    // The password database's home is taken instead.
    EXPECT_EQ(HomeFolder::choose(link, tmp.path()), FilePath(tmp.path()));
}
