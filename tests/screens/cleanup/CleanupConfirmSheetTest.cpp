/*
 * Checks the sheet that asks before a cleanup starts. The static functions come first: makeLines()
 * groups the selected items into one line per category, and the title, amount, note and symbol are
 * all worked out from those lines. The fixture tests then build the sheet itself, either alone to
 * read its labels and geometry, or through a presenter to send it keys and clicks. The sheet
 * answers those only with signals, which the fixture counts.
 */
#include "CleanupTestItems.h"
#include "DesignTestSupport.h"

#include "design/KVSheetPresenter.h"
#include "screens/cleanup/CleanupConfirmSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using Line = CleanupConfirmSheet::Line;

TEST(CleanupConfirmLinesTest, OneLinePerCategoryWithSelectedItemsInCategoryOrder)
{
    // The cache item comes first in the input but last in the lines, so the order follows the
    // category and not the input. The unselected download adds neither a line nor bytes. The
    // installer line holds 100 + 4096 = 4196, since an allocated size, where given, is used in
    // place of the logical 50. The totals are then 2 + 1 = 3 items and 4196 + 300 = 4496 bytes.
    const QList<CleanItem> items{
        CleanupTestItem{.category = CleanCategory::safeCache, .logicalSize = 300, .isSelected = true}.make(),
        CleanupTestItem{.category = CleanCategory::oldDownloads, .logicalSize = 999, .isSelected = false}.make(),
        CleanupTestItem{.category = CleanCategory::oldInstallers, .logicalSize = 100, .isSelected = true}.make(),
        CleanupTestItem{
            .category = CleanCategory::oldInstallers, .logicalSize = 50, .allocatedSize = 4096, .isSelected = true}
            .make(),
    };
    const QList<Line> lines = CleanupConfirmSheet::makeLines(items);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), (Line{CleanCategory::oldInstallers, 2, 4196, true}));
    EXPECT_EQ(lines.at(1), (Line{CleanCategory::safeCache, 1, 300, true}));
    EXPECT_EQ(CleanupConfirmSheet::totalCount(lines), 3);
    EXPECT_EQ(CleanupConfirmSheet::totalBytes(lines), 4496);
}

TEST(CleanupConfirmLinesTest, LineTextPerCategoryCountAndStrategy)
{
    struct Case {
        Line line;
        const char* text;
    };
    // The byte counts are 0 because the text does not show them. The count chooses the singular or
    // plural noun, and the last flag chooses between "moved to Trash" and "deleted".
    const Case cases[] = {
        {{CleanCategory::oldInstallers, 1, 0, true},
         "1 installer moved to Trash. Download them again from the source if you need them."},
        {{CleanCategory::oldDownloads, 3, 0, true},
         "3 downloads moved to Trash. Restore from the Trash any time before you empty it."},
        {{CleanCategory::heavyFiles, 1, 0, true},
         "1 file moved to Trash. Restore from the Trash any time before you empty it."},
        {{CleanCategory::safeCache, 2, 0, true}, "2 cache folders moved to Trash. Apps rebuild them automatically."},
        {{CleanCategory::safeCache, 1, 0, false}, "1 cache folder deleted. Apps rebuild them automatically."},
        {{CleanCategory::oldDownloads, 2, 0, false},
         "2 downloads deleted. Restore from the Trash any time before you empty it."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line.text(), QString::fromUtf8(c.text));
}

TEST(CleanupConfirmLinesTest, OneSafeDeleteItemMakesItsLineDeletedAndTheNoteAWarning)
{
    const QList<CleanItem> items{
        CleanupTestItem{.category = CleanCategory::safeCache, .logicalSize = 10, .isSelected = true}.make(),
        CleanupTestItem{.category = CleanCategory::safeCache,
                        .logicalSize = 10,
                        .isSelected = true,
                        .strategy = CleanupStrategy::safeDelete}
            .make(),
        CleanupTestItem{.category = CleanCategory::heavyFiles, .logicalSize = 10, .isSelected = true}.make(),
    };
    // Heavy files sort before caches, so the mixed cache line is at index 1. Of its two items only
    // one is deleted outright, but that is enough to clear the flag for the whole line, and one
    // such line is enough to change the note and the symbol.
    const QList<Line> lines = CleanupConfirmSheet::makeLines(items);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).movesToTrash);
    EXPECT_FALSE(lines.at(1).movesToTrash);
    EXPECT_FALSE(CleanupConfirmSheet::everyLineMovesToTrash(lines));
    EXPECT_EQ(CleanupConfirmSheet::noteText(lines),
              "Some items are deleted outright and cannot be restored from the Trash.");
    EXPECT_EQ(CleanupConfirmSheet::noteSymbol(lines), "exclamationmark.triangle");
}

TEST(CleanupConfirmLinesTest, TitleAndAmountCountOnlySelectedItems)
{
    const QList<CleanItem> one{
        CleanupTestItem{.logicalSize = 1'200'000'000, .isSelected = true}.make(),
        CleanupTestItem{.logicalSize = 5'000'000'000, .isSelected = false}.make(),
    };
    // The unselected 5 GB item is left out of both texts; counting it would give 2 items and 6.2
    // GB.
    EXPECT_EQ(CleanupConfirmSheet::title(CleanupConfirmSheet::makeLines(one)), "Clean 1 item?");
    EXPECT_EQ(CleanupConfirmSheet::amount(CleanupConfirmSheet::makeLines(one)), "1.2 GB will be freed.");

    // The copy shares its data with the first list until the write below, which detaches it, so
    // the const list keeps its unselected item.
    QList<CleanItem> two = one;
    two[1].setSelected(true);
    EXPECT_EQ(CleanupConfirmSheet::title(CleanupConfirmSheet::makeLines(two)), "Clean 2 items?");

    // Without a selected item there are no lines, and each text still has to work: the title uses
    // the plural, the amount is "0 GB", and "every line moves to the Trash" holds because no line
    // contradicts it, so the ordinary note appears.
    const QList<Line> none = CleanupConfirmSheet::makeLines({CleanupTestItem{.logicalSize = 5}.make()});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(CleanupConfirmSheet::title(none), "Clean 0 items?");
    EXPECT_EQ(CleanupConfirmSheet::amount(none), "0 GB will be freed.");
    EXPECT_TRUE(CleanupConfirmSheet::everyLineMovesToTrash(none));
    EXPECT_EQ(CleanupConfirmSheet::noteText(none), "Everything goes to the Trash. Empty it yourself when you're sure.");
}

// Counts the requests a presented sheet sends. GoogleTest creates a new fixture object for each
// test, so both counts start at 0.
class CleanupConfirmSheetTest : public DesignTest {
protected:
    int cancels = 0;
    int confirms = 0;

    // The sheet shown over a screen by the presenter, as the frame shows it.
    std::unique_ptr<KVSheetPresenter<int>> present(const QList<CleanItem>& items)
    {
        // The items are captured by value because the tests pass temporary lists, which are gone
        // once present() returns while the presenter still holds this function. The fixture
        // outlives the presenter, a local of the test body, so capturing it by pointer holds.
        auto presenter = std::make_unique<KVSheetPresenter<int>>(new QWidget, [this, items](const int&) {
            auto* sheet = new CleanupConfirmSheet(items);
            QObject::connect(sheet, &CleanupConfirmSheet::cancelRequested, [this] { ++cancels; });
            QObject::connect(sheet, &CleanupConfirmSheet::confirmRequested, [this] { ++confirms; });
            return sheet;
        });
        // The presenter gets its size and is shown before the item is set, so that the sheet opens
        // over a screen with real dimensions. The value 1 only means that there is an item; the
        // factory ignores it.
        presenter->resize(900, 700);
        presenter->show();
        presenter->setItem(1);
        QApplication::processEvents();
        return presenter;
    }
};

TEST_F(CleanupConfirmSheetTest, ShowsTheLinesTheTitleAndTheAmount)
{
    // The download is not selected, so there are two labels and the amount is 2 + 3 = 5 MB.
    const QList<CleanItem> items{
        CleanupTestItem{.category = CleanCategory::oldInstallers, .logicalSize = 2'000'000, .isSelected = true}.make(),
        CleanupTestItem{.category = CleanCategory::safeCache, .logicalSize = 3'000'000, .isSelected = true}.make(),
        CleanupTestItem{.category = CleanCategory::oldDownloads, .logicalSize = 3'000'000}.make(),
    };
    CleanupConfirmSheet sheet(items);
    EXPECT_EQ(sheet.titleLabel()->text(), "Clean 2 items?");
    EXPECT_EQ(sheet.amountLabel()->text(), "5 MB will be freed.");
    ASSERT_EQ(sheet.lineLabels().size(), 2);
    EXPECT_EQ(sheet.lineLabels().at(0)->text(),
              "1 installer moved to Trash. Download them again from the source if you need them.");
    EXPECT_EQ(sheet.lineLabels().at(1)->text(), "1 cache folder moved to Trash. Apps rebuild them automatically.");
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    EXPECT_EQ(sheet.confirmButton()->text(), "Move to Trash");
}

TEST_F(CleanupConfirmSheetTest, ReturnConfirmsAndEscapeCancels)
{
    auto presenter = present({CleanupTestItem{.logicalSize = 10, .isSelected = true}.make()});
    DesignTestSupport::sendKey(presenter->sheet(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 0);
    // The handlers in the fixture only count and do not clear the item, so the sheet is still
    // there after Escape and can take Return as well.
    DesignTestSupport::sendKey(presenter->sheet(), Qt::Key_Return);
    EXPECT_EQ(confirms, 1);
}

TEST_F(CleanupConfirmSheetTest, AClickOnTheDimmerCancels)
{
    auto presenter = present({CleanupTestItem{.logicalSize = 10, .isSelected = true}.make()});
    // A point 5 pixels from the overlay's top left corner lies on the dimmed area, outside the
    // card.
    DesignTestSupport::clickAt(presenter->overlay(), QPointF(5, 5));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 0);
}

TEST_F(CleanupConfirmSheetTest, NothingSelectedDisablesMoveToTrashButEscapeStillCancels)
{
    auto presenter = present({CleanupTestItem{.logicalSize = 10}.make()});
    // The cast holds because the factory in present() builds no other kind of sheet.
    auto* sheet = static_cast<CleanupConfirmSheet*>(presenter->sheet());
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    // Return follows the state of the button and does nothing while it is disabled. Escape does
    // not depend on the selection, so there is still a way out.
    DesignTestSupport::sendKey(sheet, Qt::Key_Return);
    EXPECT_EQ(confirms, 0);
    DesignTestSupport::sendKey(sheet, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(CleanupConfirmSheetTest, TheRepeatsOfAReturnHeldSinceBeforeTheSheetNeverConfirm)
{
    auto presenter = present({CleanupTestItem{.logicalSize = 10, .isSelected = true}.make()});
    for (int i = 0; i < 5; ++i) {
        // The last argument marks the event as an auto-repeat. No first, plain press is sent,
        // which is what a sheet sees when the key was already down as it opened. The releases
        // between repeats carry the same mark and must not confirm either.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(presenter->sheet(), &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(presenter->sheet(), &up);
    }
    EXPECT_EQ(confirms, 0);
}

TEST_F(CleanupConfirmSheetTest, ALongLineWrapsInsideTheCard)
{
    CleanupConfirmSheet sheet({CleanupTestItem{.logicalSize = 10, .isSelected = true}.make()});
    // Rendering lays the sheet out; before that the widths and heights checked below would not be
    // meaningful.
    DesignTestSupport::render(&sheet);
    EXPECT_EQ(sheet.width(), CleanupConfirmSheet::cardWidth);
    QLabel* line = sheet.lineLabels().at(0);
    EXPECT_LE(line->geometry().right(), sheet.width());
    EXPECT_GT(line->height(), QFontMetrics(line->font()).height()) << "the line wraps onto a second line";
}
