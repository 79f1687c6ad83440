// Quiet scroll bars, read from rendered pixels: their extent, the ends of
// the handle (no arrow buttons), the clear track, the handle's colours at rest
// and under the real pointer, and the one style object they share.
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "design/KVColor.h"
#include "design/KVScrollIndicators.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

using namespace DesignTestSupport;

namespace {

constexpr QSize areaSize(200, 120);

// A frameless scroll area over a plain content of `contentSize`, with quiet
// scroll bars.
std::unique_ptr<QScrollArea> quietArea(QSize contentSize)
{
    auto area = std::make_unique<QScrollArea>();
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette colors = content->palette();
    colors.setColor(QPalette::Window, KVColor::surface);
    content->setPalette(colors);
    content->setFixedSize(contentSize);
    area->setWidget(content);
    KVScrollIndicators::apply(area.get());
    return area;
}

QScrollBar* barOf(QScrollArea& area, Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? area.verticalScrollBar() : area.horizontalScrollBar();
}

// The pixels of one scroll bar in a picture of its area, read along the bar
// (from its top or left end) and across it (from its inner side).
struct BarPixels {
    QImage image;
    QRect bar; // in the area's coordinates
    Qt::Orientation orientation;

    BarPixels(QImage picture, const QScrollArea& area, const QScrollBar* scrollBar)
        : image(std::move(picture)), bar(scrollBar->mapTo(&area, QPoint()), scrollBar->size()),
          orientation(scrollBar->orientation())
    {
    }

    int length() const { return orientation == Qt::Vertical ? bar.height() : bar.width(); }
    int thickness() const { return orientation == Qt::Vertical ? bar.width() : bar.height(); }
    QPoint point(int along, int across) const
    {
        return orientation == Qt::Vertical ? QPoint(bar.left() + across, bar.top() + along)
                                           : QPoint(bar.left() + along, bar.top() + across);
    }
    QColor at(int along, int across) const { return QColor(image.pixel(point(along, across))); }
    QColor middleAt(int along) const { return at(along, thickness() / 2); }
    // The first and last point along the middle line where anything is
    // drawn over the track (`track`, what lies beneath the bar); -1 when
    // nothing is.
    int drawnFrom(const QColor& track = KVColor::background) const
    {
        for (int along = 0; along < length(); ++along) {
            if (!near(middleAt(along), track))
                return along;
        }
        return -1;
    }
    int drawnTo(const QColor& track = KVColor::background) const
    {
        for (int along = length() - 1; along >= 0; --along) {
            if (!near(middleAt(along), track))
                return along;
        }
        return -1;
    }
    int handleMiddle() const { return (drawnFrom() + drawnTo()) / 2; }
};

const QColor restHandle = over(KVColor::borderStrong, KVColor::background);

std::string nameOf(Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? "vertical" : "horizontal";
}

} // namespace

class ScrollIndicatorsTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        pointerBefore_ = QCursor::pos();
    }
    // The pointer goes back where it was, away from the other tests' windows.
    void TearDown() override { QCursor::setPos(pointerBefore_); }

    // Moves the real pointer (as the window system would) to `point` of `area`.
    static void pointAt(const QScrollArea& area, QPoint point) { QCursor::setPos(area.mapToGlobal(point)); }

    // The area's window as it was last painted on screen.
    static QImage onScreen(const QScrollArea& area) { return area.screen()->grabWindow(area.winId()).toImage(); }

private:
    QPoint pointerBefore_;
};

TEST_F(ScrollIndicatorsTest, EightPointBarsDrawOnlyTheHandleEndToEnd)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(nameOf(orientation));
        const auto area = quietArea(QSize(600, 900));
        QScrollBar* scrollBar = barOf(*area, orientation);
        render(area.get(), areaSize);
        ASSERT_TRUE(scrollBar->isVisible());
        ASSERT_GT(scrollBar->maximum(), 0);

        scrollBar->setValue(scrollBar->minimum());
        const BarPixels top(render(area.get(), areaSize), *area, scrollBar);
        EXPECT_EQ(top.thickness(), 8);
        // Across the handle: an inset of 1 on either side, the handle between,
        // the content just inside the bar.
        const int handleMiddle = top.handleMiddle();
        EXPECT_PRED2(sameColour, top.at(handleMiddle, -1), KVColor::surface);
        EXPECT_PRED2(sameColour, top.at(handleMiddle, 0), KVColor::background);
        for (int across = 1; across < 7; ++across)
            EXPECT_PRED2(sameColour, top.at(handleMiddle, across), restHandle) << "across " << across;
        EXPECT_PRED2(sameColour, top.at(handleMiddle, 7), KVColor::background);
        // No arrow button before the handle, nothing drawn on the track after it.
        EXPECT_EQ(top.drawnFrom(), 1);
        EXPECT_LT(top.drawnTo(), top.length() / 2);

        scrollBar->setValue(scrollBar->maximum());
        const BarPixels bottom(render(area.get(), areaSize), *area, scrollBar);
        // No arrow button after the handle either.
        EXPECT_EQ(bottom.drawnTo(), bottom.length() - 2);
        EXPECT_GT(bottom.drawnFrom(), bottom.length() / 2);
    }
}

TEST_F(ScrollIndicatorsTest, HandleOfAVeryLongContentKeepsA24PointLength)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(nameOf(orientation));
        const QSize longContent = orientation == Qt::Vertical ? QSize(100, 200'000) : QSize(200'000, 60);
        const auto area = quietArea(longContent);
        QScrollBar* scrollBar = barOf(*area, orientation);
        render(area.get(), areaSize);
        scrollBar->setValue(scrollBar->maximum() / 2);
        const BarPixels middle(render(area.get(), areaSize), *area, scrollBar);
        ASSERT_GE(middle.drawnFrom(), 0);
        EXPECT_EQ(middle.drawnTo() - middle.drawnFrom() + 1, 24);
        EXPECT_PRED2(sameColour, middle.middleAt(middle.handleMiddle()), restHandle);
    }
}

TEST_F(ScrollIndicatorsTest, HandleBrightensUnderThePointerOnly)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(nameOf(orientation));
        const auto area = quietArea(QSize(600, 900));
        QScrollBar* scrollBar = barOf(*area, orientation);
        render(area.get(), areaSize);
        const BarPixels layout(render(area.get(), areaSize), *area, scrollBar);
        const int handleMiddle = layout.handleMiddle();
        ASSERT_GT(handleMiddle, 0);
        const QPoint onHandle = layout.point(handleMiddle, 4);
        const QPoint onTrack = layout.point(layout.length() - 4, 4);
        // What the window shows is what its repaints drew: the pointer's
        // arrival and departure must each repaint the handle.
        auto handleOnScreen = [&] { return QColor(onScreen(*area).pixel(onHandle)); };
        auto handleAtRest = [&] {
            const QImage shown = onScreen(*area);
            return near(QColor(shown.pixel(onHandle)), over(KVColor::borderStrong, QColor(shown.pixel(onTrack))));
        };

        pointAt(*area, onHandle);
        EXPECT_TRUE(EventLoop::spinUntil([&] { return near(handleOnScreen(), KVColor::textTertiary); }))
            << handleOnScreen().name().toStdString();

        // On the bar but off the handle: at rest again.
        pointAt(*area, onTrack);
        EXPECT_TRUE(EventLoop::spinUntil(handleAtRest)) << handleOnScreen().name().toStdString();

        pointAt(*area, onHandle);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return near(handleOnScreen(), KVColor::textTertiary); }));
        pointAt(*area, QPoint(10, 10));
        EXPECT_TRUE(EventLoop::spinUntil(handleAtRest)) << handleOnScreen().name().toStdString();
    }
}

TEST_F(ScrollIndicatorsTest, BarThatCannotScrollStaysAtRestUnderThePointer)
{
    struct Case {
        const char* name;
        QSize content;
        bool enabled;
    };
    for (const Case& c : {Case{"nothing to scroll", QSize(100, 60), true}, Case{"disabled", QSize(100, 900), false}}) {
        SCOPED_TRACE(c.name);
        const auto area = quietArea(c.content);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QScrollBar* scrollBar = area->verticalScrollBar();
        scrollBar->setEnabled(c.enabled);
        render(area.get(), areaSize);
        const BarPixels layout(render(area.get(), areaSize), *area, scrollBar);
        const int handleMiddle = layout.handleMiddle();
        ASSERT_GT(handleMiddle, 0);

        pointAt(*area, layout.point(handleMiddle, 4));
        ASSERT_TRUE(EventLoop::spinUntil([&] { return scrollBar->underMouse(); }));
        QApplication::processEvents();
        const BarPixels hovered(render(area.get(), areaSize), *area, scrollBar);
        EXPECT_PRED2(sameColour, hovered.middleAt(handleMiddle), restHandle);
    }
}

TEST_F(ScrollIndicatorsTest, EveryBarSharesOneStyleThatOutlivesItsAreas)
{
    auto first = quietArea(QSize(600, 900));
    const auto second = quietArea(QSize(600, 900));
    QStyle* shared = first->verticalScrollBar()->style();
    ASSERT_NE(shared, QApplication::style());
    for (QScrollArea* area : {first.get(), second.get()}) {
        for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
            EXPECT_EQ(barOf(*area, orientation)->style(), shared);
            EXPECT_TRUE(barOf(*area, orientation)->styleSheet().isEmpty());
        }
        // The area and its content keep the application's style.
        EXPECT_EQ(area->style(), QApplication::style());
        EXPECT_EQ(area->widget()->style(), QApplication::style());
    }

    first.reset();
    EXPECT_EQ(second->verticalScrollBar()->style(), shared);
    const BarPixels still(render(second.get(), areaSize), *second, second->verticalScrollBar());
    EXPECT_EQ(still.drawnFrom(), 1);
    EXPECT_PRED2(sameColour, still.middleAt(still.handleMiddle()), restHandle);
}
