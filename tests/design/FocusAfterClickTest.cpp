// Where the focus goes after a click of the pointer: a focus still in sight
// stays where it is (a click on a button or a tab takes none), and one the
// click leaves on nothing or out of sight goes where the user clicked, or
// into the content of the screen.
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "design/FocusKeeper.h"
#include "design/FocusRing.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

using namespace DesignTestSupport;

namespace {

QWidget* focusNow()
{
    return QApplication::focusWidget();
}

// A window of a tab bar (a tab and a caption) above a screen: a "Top" button
// (the screen's place), a caption, and a scrolling column whose "Deep"
// button lies below the fold. Buttons are Tab stops that take no focus from
// a click, as the application's are.
class FocusAfterClickTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        tab = new QPushButton("Overview");
        barCaption = new QLabel("Kuvro");
        screen = new QWidget;
        auto* screenColumn = new QVBoxLayout(screen);
        top = new QPushButton("Top");
        caption = new QLabel("Caption");
        scroll = new QScrollArea;
        auto* inner = new QWidget;
        auto* innerColumn = new QVBoxLayout(inner);
        nearButton = new QPushButton("Near");
        auto* filler = new QWidget;
        filler->setFixedHeight(600);
        deep = new QPushButton("Deep");
        innerColumn->addWidget(nearButton);
        innerColumn->addWidget(filler);
        innerColumn->addWidget(deep);
        scroll->setWidget(inner);
        scroll->setWidgetResizable(true);
        scroll->setFocusPolicy(Qt::NoFocus);
        for (QPushButton* button : {tab, top, nearButton, deep})
            button->setFocusPolicy(Qt::TabFocus);
        screenColumn->addWidget(top);
        screenColumn->addWidget(caption);
        screenColumn->addWidget(scroll, 1);
        column->addWidget(tab);
        column->addWidget(barCaption);
        column->addWidget(screen, 1);
        new FocusKeeper(screen, [this] { return QList<QWidget*>{top}; });
        render(&window, QSize(300, 260));
        QApplication::setActiveWindow(&window);
    }

    // Clicks `widget` and waits until the look after the click is done (a
    // call queued after the click runs after it).
    void clickAndSettle(QWidget* widget)
    {
        click(widget);
        bool looked = false;
        QMetaObject::invokeMethod(
            qApp, [&looked] { looked = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(EventLoop::spinUntil([&] { return looked; }));
        QApplication::processEvents();
    }

    // Puts the focus on "Deep" and scrolls it out of sight.
    void focusDeepOutOfSight()
    {
        deep->setFocus(Qt::TabFocusReason);
        scroll->verticalScrollBar()->setValue(0);
    }

    QWidget window;
    QPushButton* tab = nullptr;
    QLabel* barCaption = nullptr;
    QWidget* screen = nullptr;
    QPushButton* top = nullptr;
    QLabel* caption = nullptr;
    QScrollArea* scroll = nullptr;
    QPushButton* nearButton = nullptr;
    QPushButton* deep = nullptr;
};

} // namespace

TEST_F(FocusAfterClickTest, AFocusInSightStaysAndOneOutOfSightGoesWhereTheUserClicked)
{
    struct Case {
        const char* name;
        std::function<void()> focus;
        std::function<QWidget*()> clicked;
        std::function<QWidget*()> expected;
    };
    const std::vector<Case> cases{
        {"in sight, a click on a caption", [this] { nearButton->setFocus(Qt::TabFocusReason); },
         [this] { return caption; }, [this] { return nearButton; }},
        {"in sight, a click on a tab", [this] { nearButton->setFocus(Qt::TabFocusReason); }, [this] { return tab; },
         [this] { return nearButton; }},
        {"out of sight, a click on a caption of the screen", [this] { focusDeepOutOfSight(); },
         [this] { return caption; }, [this] { return top; }},
        {"out of sight, a click on a button of the screen", [this] { focusDeepOutOfSight(); },
         [this] { return nearButton; }, [this] { return nearButton; }},
        {"out of sight, a click on a tab", [this] { focusDeepOutOfSight(); }, [this] { return tab; },
         [this] { return tab; }},
        {"out of sight, a click outside the screen", [this] { focusDeepOutOfSight(); }, [this] { return barCaption; },
         [this] { return top; }},
        {"on nothing, a click outside the screen",
         [] {
             if (focusNow())
                 focusNow()->clearFocus();
         },
         [this] { return barCaption; }, [this] { return top; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus();
        clickAndSettle(c.clicked());
        EXPECT_EQ(focusNow(), c.expected()) << (focusNow() ? focusNow()->objectName().toStdString() : "nothing");
    }
}

// With no place of the screen in sight, the screen itself holds the focus
// (no ring) rather than a control out of sight.
TEST_F(FocusAfterClickTest, WithNoPlaceInSightTheScreenTakesTheFocus)
{
    top->hide();
    focusDeepOutOfSight();
    ASSERT_FALSE(FocusRing::isOnScreen(deep));
    clickAndSettle(caption);
    EXPECT_EQ(focusNow(), screen);
}
