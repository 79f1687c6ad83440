#include "platform/desktop/WindowPlacement.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using WindowPlacement::contentGeometry;
using WindowPlacement::Request;
using WindowPlacement::usableArea;

// A main window (menu bar included in its sizes) and the fixed-size settings
// window, each under a title bar of 38 and borders of 4.
const QMargins frame{4, 38, 4, 4};
// The main window's content scrolls below its minimum.
const Request mainWindow{QSize(1100, 760), QSize(760, 545), frame, true};
const Request settingsWindow{QSize(556, 472), QSize(556, 472), frame};

struct Case {
    const char* screen;
    Request request;
    QRect area;
    QRect content;
};

// Screens in logical pixels: a scaled screen is its size over its scale.
TEST(WindowPlacement, OpensAtThePreferredSizeWhereItFitsAndShrinksToTheScreenOtherwise)
{
    const Case cases[] = {
        {"1920x1080, no panels", mainWindow, QRect(0, 0, 1920, 1080), QRect(410, 177, 1100, 760)},
        {"1366x768 under a top bar of 32", mainWindow, QRect(0, 32, 1366, 736), QRect(133, 70, 1100, 694)},
        {"1280x720", mainWindow, QRect(0, 0, 1280, 720), QRect(90, 38, 1100, 678)},
        {"2560x1440 at 1.5, right of a 1920 screen", mainWindow, QRect(1920, 0, 1707, 960),
         QRect(2223, 117, 1100, 760)},
        {"1280x720 settings", settingsWindow, QRect(0, 0, 1280, 720), QRect(362, 141, 556, 472)},
        {"1920x1080 at 2 settings", settingsWindow, QRect(0, 0, 960, 540), QRect(202, 51, 556, 472)},
    };
    for (const Case& c : cases) {
        const QRect content = contentGeometry(c.request, c.area);
        EXPECT_EQ(content, c.content) << c.screen;
        // Frame and all, the window lies inside the area, centred.
        const QRect framed = content.marginsAdded(frame);
        EXPECT_TRUE(c.area.contains(framed)) << c.screen;
        EXPECT_LE(std::abs((framed.left() - c.area.left()) - (c.area.right() - framed.right())), 1) << c.screen;
        EXPECT_LE(std::abs((framed.top() - c.area.top()) - (c.area.bottom() - framed.bottom())), 1) << c.screen;
    }
}

// Where even the minimum does not fit, a window whose content scrolls fills
// the area, frame and all, and no more.
TEST(WindowPlacement, AWindowThatScrollsNeverLeavesAnAreaTooSmallForItsMinimum)
{
    const Case cases[] = {
        {"1920x1080 at 2", mainWindow, QRect(0, 0, 960, 540), QRect(4, 38, 952, 498)},
        {"1366x768 at 2, under a top bar", mainWindow, QRect(0, 16, 683, 368), QRect(4, 54, 675, 326)},
        {"1024x600 above a panel of 40", mainWindow, QRect(0, 0, 1024, 560), QRect(4, 38, 1016, 518)},
        {"1024x600 beside a left panel of 48", mainWindow, QRect(48, 0, 976, 600), QRect(52, 38, 968, 558)},
    };
    for (const Case& c : cases) {
        const QRect content = contentGeometry(c.request, c.area);
        EXPECT_EQ(content, c.content) << c.screen;
        EXPECT_TRUE(c.area.contains(content.marginsAdded(frame))) << c.screen;
    }
    // An area smaller than the frame still gives content of a pixel.
    EXPECT_EQ(contentGeometry(mainWindow, QRect(0, 0, 6, 30)).size(), QSize(1, 1));
}

// A window of fixed size keeps its minimum and starts at the area's edge,
// its title bar on screen; the other side is still fitted and centred.
TEST(WindowPlacement, AFixedWindowKeepsItsMinimumAndItsTitleBarOnAScreenTooSmallForIt)
{
    const Case cases[] = {
        {"800x480 settings", settingsWindow, QRect(0, 0, 800, 480), QRect(122, 38, 556, 472)},
        {"640x400 settings", settingsWindow, QRect(0, 0, 640, 400), QRect(42, 38, 556, 472)},
    };
    for (const Case& c : cases) {
        const QRect content = contentGeometry(c.request, c.area);
        EXPECT_EQ(content, c.content) << c.screen;
        EXPECT_EQ(content.marginsAdded(frame).topLeft().y(), c.area.top()) << c.screen;
    }
}

// The preferred size is taken as it is where it fits, however large the
// screen; a preferred size below the minimum gives way to the minimum.
TEST(WindowPlacement, NeverGrowsPastThePreferredSizeNorBelowTheMinimum)
{
    const QRect large(0, 0, 3840, 2160);
    EXPECT_EQ(contentGeometry(mainWindow, large).size(), QSize(1100, 760));
    const Request smallPreferred{QSize(300, 200), QSize(556, 472), frame};
    EXPECT_EQ(contentGeometry(smallPreferred, large).size(), QSize(556, 472));
}

// What the desktop reports is used as it is; where it cannot report its
// panels (Wayland) the allowance is kept free, half at each edge.
TEST(WindowPlacement, UsableAreaKeepsRoomForPanelsOnlyWhereTheDesktopDoesNotReportThem)
{
    EXPECT_EQ(usableArea(QRect(0, 32, 1366, 736), true), QRect(0, 32, 1366, 736));
    EXPECT_EQ(usableArea(QRect(0, 0, 1280, 720), false), QRect(24, 24, 1232, 672));
    EXPECT_EQ(usableArea(QRect(1920, 0, 1280, 720), false), QRect(1944, 24, 1232, 672));
    // A 1280x720 Wayland screen still shows the whole main window, frame and all.
    const QRect area = usableArea(QRect(0, 0, 1280, 720), false);
    const QRect content = contentGeometry(mainWindow, area);
    EXPECT_EQ(content, QRect(90, 62, 1100, 630));
    EXPECT_TRUE(QRect(0, 0, 1280, 720).contains(content.marginsAdded(frame)));
}

} // namespace
