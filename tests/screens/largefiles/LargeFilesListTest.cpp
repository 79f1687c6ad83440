// The Large Files list as a user and a screen reader meet it: the row's
// geometry and its cut texts, the keys of the list, and the rows' order for
// assistive technology.
#include "screens/common/RowListView.h"
#include "screens/common/RowText.h"
#include "screens/largefiles/LargeFileRowDelegate.h"
#include "screens/largefiles/LargeFilesListModel.h"
#include "screens/largefiles/LargeFilesView.h"

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "RowListDriver.h"

#include "design/KVFont.h"
#include "design/NativeCheckbox.h"
#include "platform/ManualClock.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>

using namespace DesignTestSupport;

namespace {

// Row geometry and text cutting are checked as plain functions, while the list itself is tested
// inside a real view in a shown window. There the fixture plays the owner of the data: the view
// only asks for a new selection, and the fixture stores it and pushes all inputs back, so a tick
// shows up after a full round trip. Keys are sent to the list, and the results are read from the
// current row, the stored selection, the recorded desktop actions and the accessibility tree.
const FilePath home("/home/ann");

// Sizes fall by 1 MB per row from 9 GB, so the index order is also the order from largest to
// smallest. With 60 files the last one has 8,941,000,000 bytes, still over the 5 GB filter. The LL
// suffix keeps the product out of int, which would overflow from index 2148 on.
QList<LargeFile> manyFiles(int count)
{
    QList<LargeFile> files;
    for (int i = 0; i < count; ++i)
        files << LargeFile(FilePath(QByteArray("/home/ann/Movies/clip-") + QByteArray::number(i) + ".mov"),
                           std::nullopt, 9'000'000'000 - i * 1'000'000LL, std::nullopt, LargeFileKind::video);
    return files;
}

} // namespace

TEST(LargeFileRowDelegateTest, GeometryOfARow)
{
    const int height = LargeFileRowDelegate::contentHeight();
    const QRect row(0, 0, 600, height);
    // The second argument is the width kept for the size text, which the geometry places from the
    // right edge.
    const auto parts = LargeFileRowDelegate::geometry(row, 40);
    // Inset 8, then checkbox, icon and texts 12 apart; the size ends 8 from the right.
    EXPECT_EQ(parts.checkbox.left(), 8);
    EXPECT_EQ(parts.checkbox.size(), QSize(NativeCheckbox::side, NativeCheckbox::side));
    EXPECT_EQ(parts.icon.left(), 8 + 20 + 12);
    EXPECT_EQ(parts.icon.size(), QSize(22, 22));
    EXPECT_EQ(parts.name.left(), 8 + 20 + 12 + 22 + 12);
    // QRect::right() is left + width - 1, so the last pixel of the size is 591 in a row 600 wide.
    EXPECT_EQ(parts.size.right(), 600 - 8 - 1);
    EXPECT_EQ(parts.size.width(), 40);
    // The name's right edge is itself a pixel of the name, so one more is taken off to count the
    // free pixels between the two.
    EXPECT_GE(parts.size.left() - parts.name.right() - 1, 12) << "at least 12 before the size";
    EXPECT_EQ(parts.subtitle.top(), parts.name.bottom() + 1);
    EXPECT_EQ(parts.checkbox.center().y(), parts.icon.center().y());
    // The height comes from the fonts' line heights plus 8 above and 8 below, so it follows the
    // fonts in use.
    EXPECT_EQ(height, 8 + RowText::lineHeight(KVFont::body()) + RowText::lineHeight(KVFont::caption()) + 8);

    // A narrow row gives the texts nothing rather than a negative width.
    const auto narrow = LargeFileRowDelegate::geometry(QRect(0, 0, 90, height), 40);
    // The name would start at 74, but the size starts at 90 - 8 - 40 = 42 and wants 12 free before
    // it, so the name would have to end at 30. That is a width of -44, which is held at 0.
    EXPECT_EQ(narrow.name.width(), 0);
}

TEST(RowTextTest, CutsTextsAsTheLabelsDo)
{
    const QString name = QStringLiteral("a-very-long-holiday-video-from-the-summer-of-2025-final-cut.mkv");
    const QFont& font = KVFont::body();
    struct Case {
        int width;
        Qt::TextElideMode mode;
        // Whether the text comes back uncut. The two flags after it are checked only for texts
        // that are cut and have some width.
        bool whole;
        bool keepsStart;
        bool keepsEnd;
    };
    const Case cases[] = {
        {2000, Qt::ElideMiddle, true, true, true},
        {160, Qt::ElideMiddle, false, true, true},
        {160, Qt::ElideRight, false, true, false},
        {0, Qt::ElideMiddle, false, false, false},
    };
    for (const Case& c : cases) {
        const QString shown = RowText::elided(name, font, c.width, c.mode);
        EXPECT_EQ(shown == name, c.whole) << c.width;
        // The width is measured with the ellipsis included, since the cut text as a whole has to
        // fit.
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), std::max(c.width, 0)) << c.width;
        // At width 0 not even the ellipsis fits, so that case is held only to the width and to
        // being different from the full name.
        if (!c.whole && c.width > 0) {
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown;
            EXPECT_EQ(shown.startsWith(QStringLiteral("a-v")), c.keepsStart) << shown;
            EXPECT_EQ(shown.endsWith(QStringLiteral(".mkv")), c.keepsEnd) << shown;
        }
    }
}

// The list in the screen, in a window, with many rows.
class LargeFilesListTest : public DesignTest {
protected:
    // The order matters: the signal is connected before the first push, and the inputs are set
    // before the window is rendered. The window is made active last because Qt gives keyboard
    // focus only within the active window.
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        view = new LargeFilesView(desktop.actions(), clock, home);
        // The window takes ownership of the view, so the plain pointer is valid as long as the
        // window lives.
        window->setCentralWidget(view);
        // The new selection is stored before the push, because push passes the stored one to the
        // view.
        QObject::connect(view, &LargeFilesView::selectionChangeRequested, [this](const QSet<FilePath>& next) {
            selection = next;
            push();
        });
        files = manyFiles(60);
        push();
        render(window.get(), QSize(1000, 700));
        QApplication::setActiveWindow(window.get());
    }

    // Passes the whole state each time, as a finished scan at the clock's present time; call it
    // after any change to the files or the selection.
    void push() { view->setInputs(LargeFilesStore::Ready{clock.now()}, files, 0, selection); }

    // Gives -1 when the list has no current row, as an invalid index does in Qt.
    int current() const { return view->list()->currentIndex().row(); }

    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    DesktopActionsRecorder desktop;
    // Declared after the clock and the recorder, so it is destroyed before them and the view
    // inside never outlives what it was given.
    std::unique_ptr<QMainWindow> window;
    LargeFilesView* view = nullptr;
    QList<LargeFile> files;
    QSet<FilePath> selection;
};

TEST_F(LargeFilesListTest, TheListIsOneFocusStopWalkedWithTheArrowKeys)
{
    RowListView* list = view->list();
    // Qt::TabFocus lets Tab reach the list, while a click does not move the focus to it.
    EXPECT_EQ(list->focusPolicy(), Qt::TabFocus);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(current(), 0) << "Tab enters on the first row";
    struct Step {
        int key;
        int row;
    };
    // Down on row 59 and Up on row 0 stay where they are: the list does not wrap around.
    const Step steps[] = {{Qt::Key_Down, 1},  {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 59},
                          {Qt::Key_Down, 59}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0}};
    for (const Step& step : steps) {
        sendKey(list, step.key);
        EXPECT_EQ(current(), step.row) << step.key;
    }
    sendKey(list, Qt::Key_PageDown);
    const int afterPage = current();
    // The length of a page depends on the font and the window, so only loose bounds are set; Page
    // Up must then lead back to row 0.
    EXPECT_GT(afterPage, 3) << "a page is more than a few rows";
    EXPECT_LT(afterPage, 59);
    sendKey(list, Qt::Key_PageUp);
    EXPECT_EQ(current(), 0);

    // The focused row is brought into view by the screen's column.
    sendKey(list, Qt::Key_End);
    auto* area = view->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const QRect last = list->rowRect(59);
    // The row's place is mapped to the scroll area's viewport, because it is the surrounding
    // column that has to scroll. mapTo works only towards a parent, so the list must stay inside
    // that area.
    const QPoint top = list->viewport()->mapTo(area->viewport(), last.topLeft());
    EXPECT_GE(top.y(), 0);
    EXPECT_LE(top.y() + last.height(), area->viewport()->height());
}

TEST_F(LargeFilesListTest, SpaceTicksTheFocusedRowOnDeliberatePressesOnly)
{
    RowListView* list = view->list();
    list->setFocus(Qt::TabFocusReason);
    sendKey(list, Qt::Key_Down);
    sendKey(list, Qt::Key_Space);
    // The tick went out as a signal and came back through push, so the stored selection shows what
    // the list asked for.
    EXPECT_EQ(selection, QSet<FilePath>{files[1].id_});
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        sendKey(list, key);
        EXPECT_EQ(selection, QSet<FilePath>{files[1].id_}) << "Return is the screen's, not the row's";
    }
    sendKey(list, Qt::Key_Space);
    EXPECT_TRUE(selection.isEmpty());
    holdKey(list, Qt::Key_Space, 5);
    EXPECT_EQ(selection, QSet<FilePath>{files[1].id_}) << "a held Space ticks once";

    // A repeat the window system did not flag (no release between the presses) does nothing either.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    // A key event built this way has its auto-repeat flag off, so it looks like a fresh press. Row
    // 1 was ticked before: one toggle empties the selection, and a second would tick it again.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(list, &again);
    // The release ends the press; without it the hold below would still count as part of the same
    // one.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(list, &release);
    EXPECT_TRUE(selection.isEmpty()) << "one toggle for the press, none for the unflagged repeat";

    // Nor do repeats that come as unflagged release and press pairs (X on a
    // busy machine).
    holdKey(list, Qt::Key_Space, 5, Repeats::unflagged);
    EXPECT_EQ(selection, QSet<FilePath>{files[1].id_}) << "a held Space ticks once";
}

TEST_F(LargeFilesListTest, MenuKeysOpenTheFocusedRowsMenuAtTheRow)
{
    RowListView* list = view->list();
    window->move(0, 0); // on the screen, where a menu is shown where it is asked
    list->setFocus(Qt::TabFocusReason);
    sendKey(list, Qt::Key_Down);
    sendKey(list, Qt::Key_Down);
    // The first round uses the Menu key and the second Shift+F10, both on row 2, which the two
    // Down presses reached.
    for (const auto modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        sendKeyWith(list, modifiers == Qt::NoModifier ? Qt::Key_Menu : Qt::Key_F10, modifiers);
        QMenu* menu = list->openMenu();
        ASSERT_NE(menu, nullptr);
        const QRect row = list->rowRect(2);
        const QRect rowOnScreen(list->viewport()->mapToGlobal(row.topLeft()), row.size());
        // The rectangle is 2 pixels taller than the row, so a menu placed right below the row's
        // edge also counts.
        EXPECT_TRUE(rowOnScreen.adjusted(0, 0, 0, 2).contains(menu->pos())) << "shown at the row";
        menu->actions().at(0)->trigger(); // "Open"
        menu->close();
    }
    // Each round triggers the action once, so the path is recorded twice; a menu for another row
    // would show as another path.
    EXPECT_EQ(desktop.opened, (QList<FilePath>{files[2].id_, files[2].id_}));
}

TEST_F(LargeFilesListTest, EveryRowIsReachableInVisualOrder)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 60) << "every row, not only those on screen";
    for (int row : {0, 30, 59}) {
        QAccessibleInterface* child = list->child(row);
        ASSERT_NE(child, nullptr);
        // The comma belongs to the check: it proves that the label goes on after the full file
        // name.
        EXPECT_TRUE(child->text(QAccessible::Name).startsWith(files[row].name + ",")) << row;
        EXPECT_EQ(list->indexOfChild(child), row);
        EXPECT_EQ(child->parent(), list);
    }
    // A filter: the children follow the list.
    view->setSizeFilter(LargeFileSizeFilter::over5GB);
    files.append(LargeFile(FilePath("/home/ann/Movies/small.mov"), std::nullopt, 150'000'000, std::nullopt,
                           LargeFileKind::video));
    push();
    EXPECT_EQ(list->childCount(), 60);
    view->setSizeFilter(LargeFileSizeFilter::all);
    EXPECT_EQ(list->childCount(), 61);
    EXPECT_TRUE(list->child(60)->text(QAccessible::Name).startsWith("small.mov,"));
}
