#include "ScopedEnvironment.h"
#include "shell/LaunchFeedback.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Steps = LaunchFeedback::Steps;

const LaunchActivation bothValues("launcher_TIME7", "token-7");

TEST(LaunchFeedback, EachPlatformTakesItsOwnValue)
{
    struct Case {
        const char* platform;
        LaunchActivation launch;
        Steps expected;
    };
    const Case cases[] = {
        {"xcb", bothValues, {QByteArray("launcher_TIME7"), std::nullopt}},
        {"wayland", bothValues, {std::nullopt, QByteArray("token-7")}},
        {"wayland-egl", bothValues, {std::nullopt, QByteArray("token-7")}},
        {"offscreen", bothValues, {}},
        {"xcb", LaunchActivation("", "token-7"), {}},
        {"wayland", LaunchActivation("launcher_TIME7", ""), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchFeedback::steps(c.launch, QString::fromLatin1(c.platform)), c.expected) << c.platform;
}

// What the platform was asked, and what held at that moment.
struct PlatformCalls {
    std::optional<QByteArray> startupId;
    bool visibleWhenStartupIdSet = false;
    bool nativeWhenStartupIdSet = false;
    int activationRequests = 0;
    bool visibleWhenActivated = false;
    QByteArray tokenWhenActivated;

    // Records the calls made while `window` is shown.
    LaunchFeedback feedback(const QString& platform, const QWidget& window)
    {
        return LaunchFeedback({platform,
                               [this, &window](const QByteArray& id) {
                                   startupId = id;
                                   visibleWhenStartupIdSet = window.isVisible();
                                   nativeWhenStartupIdSet = window.internalWinId() != 0;
                               },
                               [this](QWidget& activated) {
                                   ++activationRequests;
                                   visibleWhenActivated = activated.isVisible();
                                   tokenWhenActivated = qgetenv(LaunchActivation::activationTokenVariable);
                               }});
    }
};

// X11's plugin announces the end of the launch when the next window shows,
// so the id must be in place before; it marks the program's leader window
// with it, which exists once the window has its native window.
TEST(LaunchFeedback, OnX11TheStartupIdIsHandedOverBeforeTheWindowShows)
{
    PlatformCalls calls;
    QWidget window;
    calls.feedback(QStringLiteral("xcb"), window).show(window, bothValues);

    EXPECT_EQ(calls.startupId, QByteArray("launcher_TIME7"));
    EXPECT_FALSE(calls.visibleWhenStartupIdSet);
    EXPECT_TRUE(calls.nativeWhenStartupIdSet);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(calls.activationRequests, 0);
}

// Wayland's plugin reads the token from the environment when a shown window
// asks for the focus; afterwards the token is gone from the environment.
TEST(LaunchFeedback, OnWaylandTheShownWindowAsksForTheFocusWithTheToken)
{
    const ScopedEnvironment noToken(LaunchActivation::activationTokenVariable, std::nullopt);
    PlatformCalls calls;
    QWidget window;
    calls.feedback(QStringLiteral("wayland"), window).show(window, bothValues);

    EXPECT_EQ(calls.activationRequests, 1);
    EXPECT_TRUE(calls.visibleWhenActivated);
    EXPECT_EQ(calls.tokenWhenActivated, QByteArray("token-7"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(LaunchActivation::activationTokenVariable));
    EXPECT_EQ(calls.startupId, std::nullopt);
}

TEST(LaunchFeedback, AWindowNoLaunchAskedForIsOnlyShown)
{
    for (const QString& platform : {QStringLiteral("xcb"), QStringLiteral("wayland")}) {
        PlatformCalls calls;
        QWidget window;
        calls.feedback(platform, window).show(window, LaunchActivation());
        EXPECT_TRUE(window.isVisible()) << platform.toStdString();
        EXPECT_EQ(calls.startupId, std::nullopt) << platform.toStdString();
        EXPECT_EQ(calls.activationRequests, 0) << platform.toStdString();
    }
}

} // namespace
