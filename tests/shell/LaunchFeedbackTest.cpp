#include "ScopedEnvironment.h"
#include "shell/LaunchFeedback.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Steps = LaunchFeedback::Steps;

const LaunchActivation bothValues("launcher_TIME7", "token-7");

using Origin = LaunchFeedback::Origin;

TEST(LaunchFeedback, EachPlatformTakesItsOwnValue)
{
    struct Case {
        const char* platform;
        LaunchActivation launch;
        Origin origin;
        Steps expected;
    };
    const Case cases[] = {
        {"xcb", bothValues, Origin::thisProcess, {QByteArray("launcher_TIME7"), std::nullopt, false}},
        {"wayland", bothValues, Origin::thisProcess, {std::nullopt, QByteArray("token-7"), false}},
        {"wayland-egl", bothValues, Origin::thisProcess, {std::nullopt, QByteArray("token-7"), false}},
        {"offscreen", bothValues, Origin::thisProcess, {}},
        {"xcb", LaunchActivation("", "token-7"), Origin::thisProcess, {}},
        {"wayland", LaunchActivation("launcher_TIME7", ""), Origin::thisProcess, {}},
        // A window for a later launch takes a current user time on X11,
        // with the launch's startup id or without one (started from a shell).
        {"xcb", bothValues, Origin::laterLaunch, {QByteArray("launcher_TIME7"), std::nullopt, true}},
        {"xcb", LaunchActivation(), Origin::laterLaunch, {std::nullopt, std::nullopt, true}},
        {"wayland", bothValues, Origin::laterLaunch, {std::nullopt, QByteArray("token-7"), false}},
        {"offscreen", LaunchActivation(), Origin::laterLaunch, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchFeedback::steps(c.launch, QString::fromLatin1(c.platform), c.origin), c.expected) << c.platform;
}

// What the platform was asked, and what held at that moment.
struct PlatformCalls {
    std::optional<QByteArray> startupId;
    const QWidget* startupIdWindow = nullptr;
    bool visibleWhenStartupIdSet = false;
    bool nativeWhenStartupIdSet = false;
    int userTimesTaken = 0;
    bool visibleWhenUserTimeTaken = false;
    int activationRequests = 0;
    bool visibleWhenActivated = false;
    QByteArray tokenWhenActivated;

    // Records the calls made while `window` is shown.
    LaunchFeedback feedback(const QString& platform, const QWidget& window)
    {
        return LaunchFeedback({platform,
                               [this](QWidget& marked, const QByteArray& id) {
                                   startupId = id;
                                   startupIdWindow = &marked;
                                   visibleWhenStartupIdSet = marked.isVisible();
                                   nativeWhenStartupIdSet = marked.internalWinId() != 0;
                               },
                               [this, &window] {
                                   ++userTimesTaken;
                                   visibleWhenUserTimeTaken = window.isVisible();
                               },
                               [this](QWidget& activated) {
                                   ++activationRequests;
                                   visibleWhenActivated = activated.isVisible();
                                   tokenWhenActivated = qgetenv(LaunchActivation::activationTokenVariable);
                               }});
    }
};

// X11's plugin announces the end of the launch when the next window shows,
// and the window manager reads the id from the window as it maps, so the id
// must be in place before, on the window's native window.
TEST(LaunchFeedback, OnX11TheStartupIdIsHandedOverBeforeTheWindowShows)
{
    PlatformCalls calls;
    QWidget window;
    calls.feedback(QStringLiteral("xcb"), window).show(window, bothValues);

    EXPECT_EQ(calls.startupId, QByteArray("launcher_TIME7"));
    EXPECT_EQ(calls.startupIdWindow, &window);
    EXPECT_FALSE(calls.visibleWhenStartupIdSet);
    EXPECT_TRUE(calls.nativeWhenStartupIdSet);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(calls.activationRequests, 0);
    EXPECT_EQ(calls.userTimesTaken, 0) << "this process's own window keeps the time of its own events";
}

// Qt writes the user time as the window maps: it is taken before.
TEST(LaunchFeedback, OnX11AWindowForALaterLaunchTakesTheServersTimeBeforeItShows)
{
    PlatformCalls calls;
    QWidget window;
    calls.feedback(QStringLiteral("xcb"), window).show(window, LaunchActivation(), Origin::laterLaunch);

    EXPECT_EQ(calls.userTimesTaken, 1);
    EXPECT_FALSE(calls.visibleWhenUserTimeTaken);
    EXPECT_TRUE(window.isVisible());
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
