// layOutNow: a screen filled while hidden and then put on show in a window
// stands at once where the event loop would lay it out, through the layouts
// above and below it and the scroll area that sizes its content.
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "design/LayOutNow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class LayOutNowTest : public DesignTest {};

TEST_F(LayOutNowTest, AScreenFilledWhileHiddenStandsAtOnceWhereTheEventLoopWouldPutIt)
{
    QWidget window;
    auto* windowLayout = new QVBoxLayout(&window);
    windowLayout->addWidget(new QLabel(QStringLiteral("top bar")));
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return window.isVisible(); }));
    QCoreApplication::sendPostedEvents();

    // Built hidden, then filled with more rows than the window shows at once.
    auto* screen = new QScrollArea;
    screen->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    screen->setWidget(content);
    screen->hide();
    windowLayout->addWidget(screen, 1);
    QList<QLabel*> rows;
    for (int i = 0; i < 10; ++i) {
        rows << new QLabel(QStringLiteral("row %1").arg(i));
        rows.last()->setMinimumHeight(40);
        column->addWidget(rows.last());
    }
    screen->show();
    layOutNow();
    const QRect screenNow = screen->geometry();
    const QSize contentNow = content->size();
    const QRect lastRowNow = rows.last()->geometry();
    EXPECT_GE(screenNow.height(), 200);
    EXPECT_GE(contentNow.height(), 10 * 40);
    EXPECT_GE(lastRowNow.y(), 9 * 40);

    // The event loop finds nothing left to move.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->geometry(), screenNow);
    EXPECT_EQ(content->size(), contentNow);
    EXPECT_EQ(rows.last()->geometry(), lastRowNow);
}

} // namespace
