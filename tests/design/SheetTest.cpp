// The in-window sheet: presenting over the content, the dimmer, the keyboard,
// the focus, and the Trash confirmation's rows and buttons.
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "design/FocusKeeper.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVMotion.h"
#include "design/KVPainter.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVRowDivider.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSheetActions.h"
#include "design/KVSheetCard.h"
#include "design/KVSheetPresenter.h"
#include "design/KVTrashConfirmSheet.h"

#include <QApplication>
#include <functional>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace DesignTestSupport;
using Line = KVTrashConfirmSheet::Line;

namespace {

// Each line is 1'000'000 bytes, so a total reads off the count: 13 lines make 13'000'000 bytes,
// shown as "13 MB". A count of 0 gives an empty list, which is how the tests get a sheet with
// nothing to confirm.
std::vector<Line> makeLines(int count)
{
    std::vector<Line> lines;
    // The index goes into both path and name, so makeLines(12) equals the first twelve lines of
    // makeLines(13). The comparison of the lines shown relies on that.
    for (int i = 0; i < count; ++i)
        lines.push_back({FilePath(QByteArray("/home/ada/file") + QByteArray::number(i)),
                         QStringLiteral("file %1").arg(i), QString("~"), 1'000'000});
    return lines;
}

} // namespace

// A screen with an "Open" button under a presenter whose item is a number of
// lines; the sheet's buttons count their presses, and Cancel clears the item
// the way a screen does.
class SheetTest : public DesignTest {
protected:
    // Wraps the screen in a presenter whose builder lambda turns the item into a sheet. The item
    // is the number of lines, so setItem(0) still presents a sheet, while std::nullopt means no
    // sheet. The handlers write to the fixture's counters, which the tests read after each action.
    void SetUp() override
    {
        DesignTest::SetUp();
        auto* screen = new QWidget;
        auto* column = new QVBoxLayout(screen);
        open = new QPushButton("Open");
        column->addWidget(open);
        column->addStretch(1);
        presenter = std::make_unique<KVSheetPresenter<int>>(screen, [this](int count) {
            auto* sheet = new KVTrashConfirmSheet("Move to the Trash?", "You can put them back.",
                                                  KVTrashConfirmSheet::Lines::of(makeLines(count)),
                                                  "Nothing is deleted.", "Move to Trash");
            QObject::connect(sheet, &KVTrashConfirmSheet::cancelRequested, [this] {
                ++cancels;
                // With cancelClears off the handler just counts, so a test can see what the
                // presenter does when its caller leaves the item set.
                if (cancelClears)
                    presenter->setItem(std::nullopt);
            });
            QObject::connect(sheet, &KVTrashConfirmSheet::confirmRequested, [this] { ++confirms; });
            return sheet;
        });
        // Records the changes the presenter makes to the item by itself. A setItem() call from a
        // test or from the cancel handler is expected to leave no entry here.
        presenter->onItemChange = [this](const std::optional<int>& item) { written.push_back(item); };
        render(presenter.get(), QSize(800, 600));
        // QApplication::focusWidget() is null while no window of the application holds the focus,
        // so the window is made active and its events are handled before a test starts.
        presenter->activateWindow();
        QApplication::processEvents();
    }

    // The cast holds because the builder makes no other type of sheet. The result is null once a
    // sheet has gone, so tests assert on it before use.
    KVTrashConfirmSheet* sheet() const { return static_cast<KVTrashConfirmSheet*>(presenter->sheet()); }

    std::unique_ptr<KVSheetPresenter<int>> presenter;
    // Belongs to the screen through its layout; the fixture must not delete it.
    QPushButton* open = nullptr;
    int cancels = 0;
    int confirms = 0;
    bool cancelClears = true;
    // A cleared item is stored as std::nullopt, so an empty vector (nothing reported) differs from
    // a vector with one empty entry (a clear reported).
    std::vector<std::optional<int>> written;
};

TEST_F(SheetTest, SheetLiesOverTheContentAsItsSibling)
{
    EXPECT_FALSE(presenter->overlay()->isVisible());
    presenter->setItem(3);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(presenter->isPresenting());
    EXPECT_TRUE(presenter->overlay()->isVisible());
    EXPECT_EQ(presenter->overlay()->parentWidget(), presenter.get());
    // An overlay nested in the content would pass the visibility check but fail here.
    EXPECT_FALSE(presenter->content()->isAncestorOf(presenter->overlay()));
    EXPECT_EQ(presenter->overlay()->geometry(), presenter->rect());
    // The point (5, 5) is clear of the card: 460 wide and centred in 800, the card starts at x =
    // 170. childAt() gives the deepest widget at the point, so the overlay or something inside it
    // must be hit.
    EXPECT_TRUE(presenter->overlay()->isAncestorOf(presenter->childAt(5, 5))
                || presenter->childAt(5, 5) == presenter->overlay())
        << "the overlay is on top";
    EXPECT_EQ(sheet()->width(), 460);
    EXPECT_EQ(sheet()->geometry().center(), presenter->rect().center());
}

TEST_F(SheetTest, DimmerClickPressesCancel)
{
    presenter->setItem(3);
    // The position is in the overlay's coordinates and hits the dimmer near its corner, well
    // outside the centred card.
    clickAt(presenter->overlay(), {5, 5});
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(presenter->item(), std::nullopt);
    EXPECT_FALSE(presenter->overlay()->isVisible());
    EXPECT_TRUE(written.empty()) << "the caller cleared the item itself";
}

// Cancel is still requested first; the presenter then clears the item that the handler left set
// and reports the change.
TEST_F(SheetTest, DimmerClickClearsTheItemWhenCancelLeavesIt)
{
    cancelClears = false;
    presenter->setItem(3);
    clickAt(presenter->overlay(), {5, 5});
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(presenter->item(), std::nullopt);
    // Comparing the whole vector also proves the count: a second report of the same clear would
    // fail.
    EXPECT_EQ(written, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(confirms, 0);
}

TEST_F(SheetTest, ClicksOnTheCardStayOnTheCard)
{
    presenter->setItem(3);
    // Takes the first label found on the card; the test needs just some child widget of the sheet
    // to click.
    QLabel* title = sheet()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    click(title);
    click(sheet());
    // A press on the card released on the dimmer is no click on the dimmer.
    const QPoint inside = sheet()->geometry().center();
    // Press and release are sent by hand because they must fall on different places. Both go
    // straight to the overlay, which therefore has to remember where the press was instead of
    // judging by the release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), presenter->overlay()->mapToGlobal(QPointF(inside)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(presenter->overlay(), &press);
    // The button list is empty because Qt reports the buttons still down after the event, and the
    // left one has just gone up.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), presenter->overlay()->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(presenter->overlay(), &release);
    EXPECT_EQ(presenter->item(), 3);
    EXPECT_EQ(cancels, 0);
}

TEST_F(SheetTest, EscapeCancelsAndReturnConfirms)
{
    presenter->setItem(3);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(presenter->overlay()->isAncestorOf(focused)) << "the focus went into the sheet";
    // Qt has separate codes for the main Return key and the keypad's Enter. Each must confirm,
    // hence the count of 2.
    sendKey(focused, Qt::Key_Return);
    sendKey(focused, Qt::Key_Enter);
    EXPECT_EQ(confirms, 2);
    EXPECT_EQ(presenter->item(), 3) << "the sheet never closes itself";
    // The focus widget is asked for again for each key, since an earlier key may have moved the
    // focus.
    sendKey(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(presenter->item(), std::nullopt);
}

TEST_F(SheetTest, HeldKeysPressOnceAndAutoRepeatsAreIgnored)
{
    presenter->setItem(3);
    holdKey(QApplication::focusWidget(), Qt::Key_Return, 3);
    EXPECT_EQ(confirms, 1) << "holding Return confirms once";
    // The handler stops clearing the item, so the first Escape does not take the sheet away
    // through it while the key is still held.
    cancelClears = false;
    holdKey(QApplication::focusWidget(), Qt::Key_Escape, 3);
    EXPECT_EQ(cancels, 1) << "holding Escape cancels once";

    // A repeat that arrives on its own (the key went down before the sheet
    // came) does nothing, and the screen below does not get it either.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    // The event's last argument marks it as an auto-repeat. It has no first press before it,
    // unlike the holds above.
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    EXPECT_EQ(confirms, 1);
    // Qt passes an ignored key event on to the parent widgets, so an accepted one is the sign that
    // the repeat stopped at the sheet.
    EXPECT_TRUE(repeat.isAccepted());
}

TEST_F(SheetTest, ReturnDoesNothingWhileTheConfirmButtonIsDisabled)
{
    // Zero lines still present a sheet, but its confirm button is disabled and the focus starts on
    // Cancel.
    presenter->setItem(0);
    EXPECT_FALSE(sheet()->confirmButton()->isEnabled());
    sendKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(confirms, 0);
    sendKey(QApplication::focusWidget(), Qt::Key_Escape);
    // The count of 1 covers the Return as well: had it pressed the focused Cancel button, Escape
    // would have made it 2.
    EXPECT_EQ(cancels, 1) << "Cancel still works";
}

TEST_F(SheetTest, TheScreenBelowGetsNeitherKey)
{
    presenter->setItem(3);
    // A shortcut of the screen would run first unless the sheet claims the key.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Qt sends ShortcutOverride to the focus widget before it runs a shortcut. A widget that
        // accepts it gets the key as an ordinary press, and the shortcut does not run.
        QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier);
        // Events start out accepted, so without this reset the check below would pass even if
        // nobody claimed the key.
        override.ignore();
        QApplication::sendEvent(QApplication::focusWidget(), &override);
        EXPECT_TRUE(override.isAccepted()) << key;
    }
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_R, Qt::ControlModifier);
    other.ignore();
    QApplication::sendEvent(QApplication::focusWidget(), &other);
    EXPECT_FALSE(other.isAccepted()) << "other shortcuts stay with the window";
}

TEST_F(SheetTest, FocusStaysInsideAndReturnsWhenTheSheetGoes)
{
    // The focus must be on the opener before the item is set, for that is the place the presenter
    // has to return it to.
    open->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), open);
    presenter->setItem(3);
    // Checking after each Tab, and printing the step, shows where the focus first leaves the
    // sheet.
    for (int i = 0; i < 5; ++i) {
        sendKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(presenter->overlay()->isAncestorOf(QApplication::focusWidget())) << i;
    }
    // The backward direction is checked too, as it could leave the sheet past its first control.
    sendKey(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(presenter->overlay()->isAncestorOf(QApplication::focusWidget()));
    presenter->setItem(std::nullopt);
    EXPECT_EQ(QApplication::focusWidget(), open);
}

// The sheet's default button takes the focus, so that the ring shows what
// Return does (Cancel while the default is disabled); when the control that
// opened the sheet is gone (or hidden) by the time it closes, the focus goes
// to the place the screen's FocusKeeper names, else to the screen's first
// named control, rather than leaving the screen.
TEST_F(SheetTest, FocusStartsOnTheDefaultButtonAndFallsBackInTheScreen)
{
    auto* filler = new QScrollArea; // a focus stop with no name comes first
    auto* later = new QPushButton("Later");
    auto* kept = new QPushButton("Kept");
    auto* column = static_cast<QVBoxLayout*>(presenter->content()->layout());
    // With the opener hidden, "Later" comes before "Kept" both in the column and in order of
    // creation, so it is the first named control either way.
    column->insertWidget(0, filler);
    column->insertWidget(1, later);
    column->addWidget(kept);
    // Qt shows widgets added to a visible parent's layout through a queued call. Until that has
    // run they are hidden and cannot take the focus.
    QApplication::processEvents();

    struct Case {
        const char* name;
        int lines;
        // Runs while the sheet is up, between presenting and Escape, so the opener is lost after
        // the presenter has noted it.
        std::function<void()> loseOpener;
        QWidget* expected;
    };
    // The case with the keeper has to stay last: nothing takes the FocusKeeper off the content
    // again, so a later case would find it too.
    const std::vector<Case> cases{
        {"the opener stays", 3, [] {}, open},
        {"nothing to confirm", 0, [] {}, open},
        {"the opener is hidden", 3, [this] { open->hide(); }, later},
        {"the opener is hidden, a keeper", 3,
         [this, kept] {
             open->hide();
             new FocusKeeper(presenter->content(), [kept] { return QList<QWidget*>{kept}; });
         },
         kept},
    };
    for (const Case& c : cases) {
        // An earlier case may have hidden the opener, and a hidden widget cannot hold the focus.
        open->show();
        open->setFocus(Qt::TabFocusReason);
        presenter->setItem(c.lines);
        // With 3 lines the default button is enabled and gets the focus; with 0 it is disabled, so
        // Cancel does.
        QAbstractButton* expectedFocus =
            c.lines > 0 ? KVSheetActions::defaultButton(sheet()) : KVSheetActions::cancelButton(sheet());
        EXPECT_EQ(QApplication::focusWidget(), expectedFocus) << c.name;
        c.loseOpener();
        // Closes the sheet through the cancel handler, which clears the item because cancelClears
        // is still on.
        sendKey(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(presenter->isPresenting()) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), c.expected) << c.name;
    }
}

// Whatever puts the focus under the dimmer or on the widgets around the
// sheet (a screen that takes the focus as it shows, a control of the
// content) gives it back to the sheet, so that Escape, Return and Tab stay
// the sheet's; the opener still gets it back when the sheet goes.
TEST_F(SheetTest, AFocusPutUnderTheDimmerOrAroundTheSheetGoesBackToIt)
{
    open->setFocus(Qt::TabFocusReason);
    presenter->setItem(3);
    QWidget* confirm = sheet()->confirmButton();
    ASSERT_EQ(QApplication::focusWidget(), confirm);
    const std::vector<std::pair<const char*, QWidget*>> strays{
        {"a control under the dimmer", open},
        {"the content", presenter->content()},
        {"the presenter", presenter.get()},
    };
    for (const auto& [name, stray] : strays) {
        stray->setFocus(Qt::OtherFocusReason);
        // The wait lets the focus come back through the event loop, after setFocus() has returned.
        EXPECT_TRUE(EventLoop::spinUntil([&] { return QApplication::focusWidget() == confirm; })) << name;
    }
    sendKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(presenter->overlay()->isAncestorOf(QApplication::focusWidget()));
    sendKey(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(presenter->isPresenting());
    // The last stray was the presenter itself, so a presenter that took stray focus for a new
    // opener would not end up on "Open".
    EXPECT_EQ(QApplication::focusWidget(), open);
}

// The ring is on the default button from the start, however the sheet was
// opened (here with no keyboard focus shown in the window before).
TEST_F(SheetTest, TheRingShowsOnTheDefaultButtonHoweverTheSheetOpens)
{
    // Clears the window's mark for focus moved by keyboard, and the next line uses a focus reason
    // other than Tab. Otherwise the ring could be there merely because of how the opener got its
    // focus.
    presenter->setAttribute(Qt::WA_KeyboardFocusChange, false);
    open->setFocus(Qt::OtherFocusReason);
    presenter->setItem(3);
    ASSERT_EQ(QApplication::focusWidget(), sheet()->confirmButton());
    EXPECT_TRUE(KVPainter::hasKeyboardFocus(sheet()->confirmButton()));
}

// A sheet whose opener is not a control of its screen (the focus was in the
// tab bar, or on a screen since left) gives the focus, when it goes, to the
// control that stands for its item (its row), else to the screen's place.
TEST_F(DesignTest, ASheetOpenedFromOutsideItsScreenGivesTheFocusToItsItemsRow)
{
    // The two rounds differ in whether controlOf is set. Each builds its own window on the stack,
    // so no focus or sheet carries over.
    for (const bool hasItemControl : {true, false}) {
        SCOPED_TRACE(hasItemControl ? "the item's row" : "no item's row");
        QWidget window;
        auto* tabBar = new QPushButton("Overview");
        auto* screen = new QWidget;
        auto* rowsColumn = new QWidget;
        auto* rowsLayout = new QVBoxLayout(rowsColumn);
        QList<QPushButton*> rows;
        for (int i = 0; i < 3; ++i) {
            rows << new QPushButton(QStringLiteral("Row %1").arg(i));
            rowsLayout->addWidget(rows.last());
        }
        // The presenter wraps just the column of rows, which leaves the tab bar outside its
        // content.
        auto* presenter = new KVSheetPresenter<int>(rowsColumn, [](int) {
            auto* sheet = new KVTrashConfirmSheet("Move to the Trash?", "You can put them back.",
                                                  KVTrashConfirmSheet::Lines::of(makeLines(1)), "Nothing is deleted.",
                                                  "Move to Trash");
            return sheet;
        });
        // QList::value() gives null for an index outside the list, so an item without a row yields
        // no control instead of an invalid access.
        if (hasItemControl)
            presenter->controlOf = [rows](int item) { return rows.value(item); };
        auto* screenLayout = new QVBoxLayout(screen);
        screenLayout->addWidget(presenter);
        // The keeper sits on the screen around the presenter, not on the presenter's content as in
        // the test above, and must still be found from there.
        new FocusKeeper(screen, [rows] { return QList<QWidget*>{rows.first()}; });
        auto* column = new QVBoxLayout(&window);
        column->addWidget(tabBar);
        column->addWidget(screen);
        render(&window, QSize(800, 600));
        QApplication::setActiveWindow(&window);

        tabBar->setFocus(Qt::TabFocusReason);
        // Item 2 keeps the outcomes apart: its own row is rows[2], while the keeper names rows[0].
        presenter->setItem(2);
        ASSERT_TRUE(presenter->overlay()->isAncestorOf(QApplication::focusWidget()));
        presenter->setItem(std::nullopt);
        EXPECT_EQ(QApplication::focusWidget(), hasItemControl ? rows[2] : rows[0]);
    }
}

TEST_F(SheetTest, AnotherItemSwapsTheSheetWithoutTransition)
{
    presenter->setItem(3);
    // Kept for its address alone. Once another item is set this sheet has been replaced, so the
    // pointer must not be followed.
    QWidget* first = sheet();
    presenter->setItem(3);
    EXPECT_EQ(sheet(), first) << "an equal item keeps its sheet";

    // Turned on after the first sheet is up, so that any movement seen next comes from the swap.
    KVMotion::setAnimationsEnabled(true);
    presenter->setItem(5);
    EXPECT_NE(sheet(), first);
    EXPECT_EQ(sheet()->lines().count, 5);
    EXPECT_FALSE(presenter->isMoving()) << "no scale and fade";
    EXPECT_EQ(presenter->transitionPictureSize(), QSize()) << "drawn directly";

    presenter->setItem(std::nullopt);
    // isPresenting() follows the item and turns false at once, while the overlay stays visible
    // until the fade is over.
    EXPECT_FALSE(presenter->isPresenting());
    EXPECT_TRUE(presenter->isMoving()) << "fading out";
    EXPECT_TRUE(presenter->overlay()->isVisible());
    EXPECT_TRUE(presenter->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "clicks reach the screen while the sheet fades";
}

// On its way in and out the sheet is drawn from a picture of the sheet alone,
// however large the window: a move costs the same in any window.
TEST_F(SheetTest, OnItsWayTheSheetIsPicturedAtItsOwnSize)
{
    // The sheet has the same width in both windows, so a picture that grew with the window would
    // show in the second round.
    for (const QSize window : {QSize(800, 600), QSize(2400, 1500)}) {
        SCOPED_TRACE(window.width());
        presenter->resize(window);
        QApplication::processEvents();
        // Animations go on after the resize and off at the end of the round, so the move measured
        // is the sheet's own.
        KVMotion::setAnimationsEnabled(true);
        presenter->setItem(3);
        ASSERT_TRUE(presenter->isMoving());
        EXPECT_EQ(presenter->transitionPictureSize(), sheet()->size());
        EXPECT_LT(presenter->transitionAmount(), 1.0);

        // The amount reaches 1.0 and the picture is dropped when the move ends, so the checks at
        // rest have to wait for that.
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !presenter->isMoving(); }));
        EXPECT_EQ(presenter->transitionAmount(), 1.0);
        EXPECT_EQ(presenter->transitionPictureSize(), QSize()) << "at rest the sheet is drawn directly";

        presenter->setItem(std::nullopt);
        // During the fade the sheet still exists although the item is gone. It is let go by the
        // time the overlay hides, as the null check below shows.
        EXPECT_EQ(presenter->transitionPictureSize(), sheet()->size());
        ASSERT_TRUE(EventLoop::spinUntil([&] { return !presenter->overlay()->isVisible(); }));
        EXPECT_EQ(presenter->sheet(), nullptr);
        KVMotion::setAnimationsEnabled(false);
    }
}

TEST_F(SheetTest, SheetCardKeepsItsWidthAndPadding)
{
    auto* content = new QLabel("Detail");
    KVSheetCard card(556, content);
    render(&card);
    EXPECT_EQ(card.width(), 556);
    // The padding is 24 on each side, so a card 556 wide leaves 508 for its content and is 48
    // taller than it.
    EXPECT_EQ(content->geometry(), QRect(24, 24, 556 - 48, content->sizeHint().height()));
    EXPECT_EQ(card.height(), content->sizeHint().height() + 48);
}

// Tests the sheet by itself, without a presenter, and counts what it lists by looking through the
// widgets in its list area.
class TrashConfirmSheetTest : public DesignTest {
protected:
    // Lets Lines::of work out the count and size, so the figures always match the lines given.
    static std::unique_ptr<KVTrashConfirmSheet> make(std::vector<Line> lines)
    {
        return make(KVTrashConfirmSheet::Lines::of(std::move(lines)));
    }
    // Takes the figures as they come, so a test can claim more items than it lists. The sheet is
    // rendered before it is returned because the tests measure its geometry.
    static std::unique_ptr<KVTrashConfirmSheet> make(KVTrashConfirmSheet::Lines lines)
    {
        auto sheet =
            std::make_unique<KVTrashConfirmSheet>("Title", "Message", std::move(lines), "Note", "Move to Trash");
        render(sheet.get());
        return sheet;
    }

    // Counts names by their body font. A detail text uses the caption font, so a row with both
    // counts once; giving names another font would make this return 0.
    static int rows(const KVTrashConfirmSheet& sheet)
    {
        int count = 0;
        for (const KVElidedLabel* label : sheet.listArea()->widget()->findChildren<KVElidedLabel*>())
            if (label->font() == KVFont::body())
                ++count;
        return count;
    }

    static int dividers(const KVTrashConfirmSheet& sheet)
    {
        return static_cast<int>(sheet.listArea()->widget()->findChildren<KVRowDivider*>().size());
    }
};

TEST_F(TrashConfirmSheetTest, TwelveRowsAtMostThenTheRestCounted)
{
    // A null "more" means the sheet has no such label, or an empty one.
    struct Case {
        int lines;
        int rows;
        int dividers;
        const char* more;
        const char* summary;
    };
    // Twelve is the limit: 13 lines give 12 rows, 11 dividers between them and "and 1 more", while
    // the summary still counts 13. No lines give 0 dividers, not -1.
    const std::vector<Case> cases{
        {12, 12, 11, nullptr, "12 items · 12 MB"},
        {13, 12, 11, "and 1 more", "13 items · 13 MB"},
        {1, 1, 0, nullptr, "1 item · 1 MB"},
        {0, 0, 0, nullptr, "0 items · 0 B"},
    };
    for (const Case& c : cases) {
        const auto sheet = make(makeLines(c.lines));
        EXPECT_EQ(rows(*sheet), c.rows) << c.lines;
        EXPECT_EQ(dividers(*sheet), c.dividers) << c.lines;
        EXPECT_EQ(sheet->moreLabel() ? sheet->moreLabel()->text() : QString(),
                  c.more ? QString::fromUtf8(c.more) : QString());
        EXPECT_EQ(sheet->summaryLabel()->text(), QString::fromUtf8(c.summary));
        EXPECT_EQ(sheet->confirmButton()->isEnabled(), c.lines > 0);
    }
}

// A caller moving many things makes only the lines the sheet lists, with the
// count and size of all of them; lines it lists past twelve are not shown.
TEST_F(TrashConfirmSheetTest, TheLinesShownAndTheFiguresOfAll)
{
    // Lines::of keeps the first twelve lines but sums over all it was given: 13 lines of 1'000'000
    // bytes.
    const KVTrashConfirmSheet::Lines all = KVTrashConfirmSheet::Lines::of(makeLines(13));
    EXPECT_EQ(all.shown, makeLines(12));
    EXPECT_EQ(all.count, 13);
    EXPECT_EQ(all.bytes, 13'000'000);

    const auto sheet = make(KVTrashConfirmSheet::Lines{makeLines(14), 100'000, 42'000'000'000});
    EXPECT_EQ(rows(*sheet), 12);
    // The rest is the full count less the rows shown, 100'000 - 12 = 99'988, and not less the 14
    // lines passed in.
    EXPECT_EQ(sheet->moreLabel()->text(), "and 99988 more");
    EXPECT_EQ(sheet->summaryLabel()->text(), QString::fromUtf8("100000 items · 42 GB"));
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
}

TEST_F(TrashConfirmSheetTest, LongListsScrollInsideThePanel)
{
    const auto shortList = make(makeLines(2));
    // 230 is the greatest height of the list. Two rows need less, so the area shrinks to fit and
    // its scroll bar has no range.
    EXPECT_LT(shortList->listArea()->height(), 230);
    EXPECT_EQ(shortList->listArea()->verticalScrollBar()->maximum(), 0);

    const auto longList = make(makeLines(13));
    EXPECT_EQ(longList->listArea()->height(), 230);
    EXPECT_GT(longList->listArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(longList->width(), 460);
}

TEST_F(TrashConfirmSheetTest, RowsShowNameDetailAndSize)
{
    const QString longName = QStringLiteral("Screen Recording 2024-02-11 at 14.32.07 — a very long "
                                            "name for the final cut of the client review.mov");
    // The first line has no detail and the second has one, which makes three elided texts: name,
    // name, detail. They are found in that order, so labels[2] is the detail.
    const auto sheet = make({{FilePath("/a"), longName, std::nullopt, 3'400'000'000},
                             {FilePath("/b"), "b.zip", QString("~/Downloads"), 5}});
    QList<KVElidedLabel*> labels = sheet->listArea()->widget()->findChildren<KVElidedLabel*>();
    ASSERT_EQ(labels.size(), 3) << "a line without detail shows one text";
    KVElidedLabel* name = labels[0];
    // Asks for the text as drawn at the label's real width. The cut falls in the middle, so the
    // start of the name and its ending both stay readable.
    const QString shown = name->shownText(name->width());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Screen Rec"))) << shown;
    EXPECT_TRUE(shown.endsWith(QStringLiteral("review.mov"))) << shown;
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown;
    EXPECT_EQ(labels[2]->text(), QStringLiteral("~/Downloads"));
    EXPECT_EQ(labels[2]->font(), KVFont::caption());
    QStringList sizes;
    for (const QLabel* label : sheet->listArea()->widget()->findChildren<QLabel*>())
        sizes << label->text();
    // An exact match of the list also proves that the rows hold no other QLabel than the two
    // sizes.
    EXPECT_EQ(sizes, QStringList({"3.4 GB", "5 bytes"}));
}

TEST_F(TrashConfirmSheetTest, NameAndSizeKeepTheRowSpacingAroundTheFlexibleSpace)
{
    // Spacing 8 between the parts of a row and a flexible space of at least 8
    // between name and size: a name too long for the row stops 24 points
    // before the size.
    const QString longName = QString(QStringLiteral("very long name ")).repeated(12) + ".mov";
    const auto sheet =
        make({{FilePath("/a"), longName, std::nullopt, 3'400'000'000}, {FilePath("/b"), "b.zip", std::nullopt, 5}});
    QWidget* list = sheet->listArea()->widget();
    QList<KVElidedLabel*> names = list->findChildren<KVElidedLabel*>();
    QList<QLabel*> sizes;
    // Leaves out elided labels, so that just the sizes remain even if the elided type were a
    // QLabel too.
    for (QLabel* label : list->findChildren<QLabel*>())
        if (!qobject_cast<KVElidedLabel*>(label))
            sizes << label;
    ASSERT_EQ(names.size(), 2);
    ASSERT_EQ(sizes.size(), 2);
    // Measures from the widget that holds the name, not from the name itself. Both rectangles are
    // mapped to the list, because their own positions are relative to different parents.
    auto gap = [list](QWidget* name, QWidget* size) {
        const QRect left(name->parentWidget()->mapTo(list, QPoint()), name->parentWidget()->size());
        const QRect right(size->mapTo(list, QPoint()), size->size());
        // QRect::right() is the last pixel inside, hence the + 1. A left part at 0 and 100 wide
        // has right() 99; with the size at 124 the gap is 124 - 100 = 24.
        return right.left() - (left.right() + 1);
    };
    EXPECT_EQ(gap(names[0], sizes[0]), 24) << "long name: spacing 8, space 8, spacing 8";
    EXPECT_GT(gap(names[1], sizes[1]), 24) << "a short name leaves more room";
}

TEST_F(TrashConfirmSheetTest, TitleAndNoteWrapALongApplicationName)
{
    // Eight repeats without a space make one word of 88 letters, which offers no word boundary to
    // wrap at.
    const QString name = QString(QStringLiteral("Application")).repeated(8);
    const QString title = QStringLiteral("Move ") + name + QStringLiteral(" to the Trash?");
    const QString note =
        QStringLiteral("Quit ") + name + QStringLiteral(" first if it is running. You can restore it from the Trash.");
    KVTrashConfirmSheet sheet(title, "Message", KVTrashConfirmSheet::Lines::of(makeLines(1)), note, "Move to Trash");
    render(&sheet);
    EXPECT_EQ(sheet.width(), 460);
    for (const QString& text : {title, note}) {
        const QLabel* label = nullptr;
        // Finds the label by its full text, so the wrapping must not change what text() returns.
        for (const QLabel* candidate : sheet.findChildren<QLabel*>())
            if (candidate->text() == text)
                label = candidate;
        ASSERT_NE(label, nullptr) << text;
        // The label's right edge in the sheet's coordinates must keep the padding of 24, so it may
        // reach 436 at most.
        EXPECT_LE(label->mapTo(&sheet, QPoint(label->width(), 0)).x(), 460 - 24) << text;
        // The long name breaks inside the label rather than running past
        // its edge (a label that wraps only between words would need the
        // name's whole width, more than the card has).
        EXPECT_LE(label->minimumSizeHint().width(), label->width()) << text;
        // The label must be as tall as its wrapped text needs at this width, or the last lines
        // would be cut off.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
        // Proves that the text takes at least two lines, with 2 pixels allowed for rounding.
        EXPECT_GE(label->height(), 2 * label->fontMetrics().height() - 2) << text;
    }
}

TEST_F(TrashConfirmSheetTest, ButtonsEmitTheirRequestsOncePerPress)
{
    int cancels = 0;
    int confirms = 0;
    KVTrashConfirmSheet sheet("Title", "Message", KVTrashConfirmSheet::Lines::of(makeLines(1)), "Note",
                              "Uninstall “Notes & Tasks”");
    QObject::connect(&sheet, &KVTrashConfirmSheet::cancelRequested, [&] { ++cancels; });
    QObject::connect(&sheet, &KVTrashConfirmSheet::confirmRequested, [&] { ++confirms; });
    render(&sheet);
    click(sheet.cancelButton());
    click(sheet.confirmButton());
    click(sheet.confirmButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 2);
    EXPECT_EQ(sheet.cancelButton()->text(), QStringLiteral("Cancel"));
    // The button's text holds the ampersand doubled, so it is made single again before comparing
    // with the title.
    EXPECT_EQ(QString(sheet.confirmButton()->text()).replace("&&", "&"), QStringLiteral("Uninstall “Notes & Tasks”"))
        << "an ampersand in the title is shown, not taken as a mnemonic";
    // Qt derives a shortcut from a lone '&' in a button's text; none may come from this title.
    EXPECT_TRUE(sheet.confirmButton()->shortcut().isEmpty());
}

TEST_F(DesignTest, SheetActionButtonsAreMarkedStyledAndShowTheirTitleAsWritten)
{
    int cancels = 0;
    int confirms = 0;
    QWidget sheet;
    auto* layout = new QHBoxLayout(&sheet);
    QPushButton* cancel = KVSheetActions::makeCancelButton("Cancel", [&] { ++cancels; });
    QPushButton* confirm = KVSheetActions::makeDefaultButton("Salt & Pepper", [&] { ++confirms; });
    // Adding the buttons to the layout makes them children of the sheet, which the lookups below
    // need to find them.
    layout->addWidget(cancel);
    layout->addWidget(confirm);
    EXPECT_EQ(KVSheetActions::cancelButton(&sheet), cancel);
    EXPECT_EQ(KVSheetActions::defaultButton(&sheet), confirm);
    // The styles are compared by address: both kinds of button use one shared style object each.
    EXPECT_EQ(cancel->style(), KVSecondaryButtonStyle::shared());
    EXPECT_EQ(confirm->style(), KVPrimaryButtonStyle::shared());
    EXPECT_EQ(confirm->text(), "Salt && Pepper") << "the '&' shows instead of marking a mnemonic";
    // click() works on an enabled button even though this sheet is never shown.
    cancel->click();
    confirm->click();
    confirm->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 2);
}
