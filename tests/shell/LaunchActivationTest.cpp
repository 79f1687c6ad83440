/*
 * Checks which launch values LaunchActivation keeps and how it collects them from the environment.
 * A table passes each sample through the constructor as both startup id and activation token, and
 * a refused value reads back as std::nullopt. The later tests pair a good value with a bad one,
 * then go through takeFromEnvironment(), which must also leave both variables unset.
 */
#include "ScopedEnvironment.h"
#include "shell/LaunchActivation.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
    const char* what;
    QByteArray value;
    bool accepted;
};

TEST(LaunchActivation, KeepsOnlyShortPlainVisibleAsciiValues)
{
    // The cap is 255 bytes, so 255 passes and 256 fails. The NUL sample states its length, 4 for
    // i, d, NUL and x, because a conversion from the bare literal would stop at the NUL and test a
    // plain "id" instead.
    const ValueCase cases[] = {
        {"a GNOME startup id", "gnome-shell/Kuvro/2716-0-desk_TIME1234567", true},
        {"a KDE startup id", "desk;1702;231;12_TIME98765", true},
        {"a compositor's token", "kwin-17", true},
        {"the longest accepted", QByteArray(255, 'x'), true},
        {"one character over the cap", QByteArray(256, 'x'), false},
        {"empty", "", false},
        {"a space, which would split the startup message", "id NAME=other", false},
        {"a quote", "id\"", false},
        {"a backslash", "id\\", false},
        {"a tab", "id\t", false},
        {"a line break", "id\nnew-window", false},
        {"a NUL byte", QByteArray("id\0x", 4), false},
        {"DEL", "id\x7f", false},
        {"non-ASCII (UTF-8)", "caf\xc3\xa9", false},
    };
    for (const ValueCase& c : cases) {
        const LaunchActivation launch(c.value, c.value);
        const std::optional<QByteArray> expected = c.accepted ? std::optional(c.value) : std::nullopt;
        EXPECT_EQ(launch.startupId(), expected) << c.what;
        EXPECT_EQ(launch.activationToken(), expected) << c.what;
    }
}

TEST(LaunchActivation, EachValueIsCheckedOnItsOwn)
{
    const LaunchActivation launch("good_TIME1", "bad token");
    EXPECT_EQ(launch.startupId(), QByteArray("good_TIME1"));
    EXPECT_EQ(launch.activationToken(), std::nullopt);
}

// Taken once: a program the running copy starts later (a file manager, a
// browser) must not present the launch's values as its own.
TEST(LaunchActivation, TakesBothValuesOutOfTheEnvironment)
{
    const ScopedEnvironment startupId(LaunchActivation::startupIdVariable, QByteArray("launcher_TIME42"));
    const ScopedEnvironment token(LaunchActivation::activationTokenVariable, QByteArray("bad token"));

    const LaunchActivation launch = LaunchActivation::takeFromEnvironment();

    EXPECT_EQ(launch.startupId(), QByteArray("launcher_TIME42"));
    EXPECT_EQ(launch.activationToken(), std::nullopt);
    EXPECT_FALSE(qEnvironmentVariableIsSet(LaunchActivation::startupIdVariable));
    // The token was refused as a value, yet its variable must be gone too: removal does not depend
    // on the value being accepted.
    EXPECT_FALSE(qEnvironmentVariableIsSet(LaunchActivation::activationTokenVariable));
}

TEST(LaunchActivation, AnEnvironmentWithoutEitherGivesNeither)
{
    const ScopedEnvironment startupId(LaunchActivation::startupIdVariable, std::nullopt);
    const ScopedEnvironment token(LaunchActivation::activationTokenVariable, std::nullopt);
    EXPECT_EQ(LaunchActivation::takeFromEnvironment(), LaunchActivation());
}

} // namespace
