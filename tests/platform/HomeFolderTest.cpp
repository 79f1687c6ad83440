#include "platform/HomeFolder.h"

#include <gtest/gtest.h>

TEST(HomeFolder, ChoosesAnAbsoluteHomeOtherThanRoot)
{
    using Q = std::optional<QByteArray>;
    const struct { Q environment; Q passwordDatabase; Q expected; } cases[] = {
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
        ASSERT_EQ(home.has_value(), c.expected.has_value()) << c.environment.value_or("<unset>").constData();
        if (home) {
            EXPECT_EQ(home->native(), *c.expected);
        }
    }
}
