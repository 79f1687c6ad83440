/*
 * Checks one category row on its own: the texts it builds, which parts are visible in compact and
 * full form, how it takes new figures, and when it can be selected. Static helpers are compared as
 * plain values, while the widget tests build a row and render it before asking what is visible.
 * The row is then driven by setRow, setSelectable and simulated input, and the results are read
 * from its child widgets, its accessible interface and the selected signal.
 */
#include "screens/overview/StorageCategoryRow.h"

#include "DesignTestSupport.h"

#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"

#include <QAccessible>
#include <QLocale>
#include <QLabel>

using namespace DesignTestSupport;
using Row = StorageComposition::Row;

namespace {

// The default fraction 0.031 reads as 3% in the label, and 12,400,000,000 bytes as 12.4 GB, since
// units are powers of 1000.
Row documents(qint64 bytes = 12'400'000'000, double fraction = 0.031, bool measuring = false)
{
    return Row{QStringLiteral("documents"),
               QStringLiteral("Documents"),
               QStringLiteral("~/Documents and ~/Desktop"),
               QStringLiteral("doc"),
               bytes,
               QStringLiteral("categoryDocuments"),
               fraction,
               measuring};
}

} // namespace

class StorageCategoryRowTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Expected texts such as "12.4 GB" need a point as decimal separator, so the locale is
        // pinned instead of taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale belongs to the whole process, so it is put back to C for tests that run
    // later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(StorageCategoryRowTest, AccessibilityLabelAndHint)
{
    EXPECT_EQ(StorageCategoryRow::accessibilityLabel(documents()), "Documents, 12.4 GB, 3% of the disk");
    EXPECT_EQ(StorageCategoryRow::accessibilityLabel(documents(0, 0, true)), "Documents, 0 B, 0% of the disk");
    // Fractions outside 0 to 1 are clamped before they become a percentage: 1.7 reads as 100% and
    // -0.5 as 0%.
    EXPECT_EQ(StorageCategoryRow::accessibilityLabel(documents(5, 1.7)), "Documents, 5 bytes, 100% of the disk");
    EXPECT_EQ(StorageCategoryRow::accessibilityLabel(documents(5, -0.5)), "Documents, 5 bytes, 0% of the disk");
    EXPECT_EQ(StorageCategoryRow::accessibilityHint(true), "Shows details");
    EXPECT_EQ(StorageCategoryRow::accessibilityHint(false), "");
}

TEST_F(StorageCategoryRowTest, FormsAndDetail)
{
    Row withoutDetail = documents();
    withoutDetail.detail.reset();
    struct Case {
        const char* name;
        Row row;
        bool compact;
        bool detail;
        int padding;
    };
    const Case cases[] = {{"compact with detail", documents(), true, false, 8},
                          {"full with detail", documents(), false, true, 12},
                          {"full without detail", withoutDetail, false, false, 12}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(StorageCategoryRow::showsDetail(test.row, test.compact), test.detail);
        EXPECT_EQ(StorageCategoryRow::verticalPadding(test.compact), test.padding);
        StorageCategoryRow row(test.row, test.compact);
        render(&row, QSize(360, 0));
        EXPECT_EQ(row.detailLabel()->isVisible(), test.detail);
    }
}

TEST_F(StorageCategoryRowTest, MeasuringShowsBesideTheRunningSize)
{
    StorageCategoryRow row(documents(0, 0, true), false);
    render(&row, QSize(360, 0));
    EXPECT_TRUE(row.measuringLabel()->isVisible());
    EXPECT_EQ(row.sizeText()->text(), "0 B");
    // The pointer is kept to prove that setRow changes the existing label instead of building a
    // new one.
    KVNumericText* size = row.sizeText();
    row.setRow(documents(3'000'000, 0.001, true));
    EXPECT_EQ(row.sizeText(), size) << "updated in place";
    EXPECT_EQ(row.sizeText()->text(), "3 MB");
    EXPECT_TRUE(row.measuringLabel()->isVisible());
    // 0.001 is 0.1% of the disk, which rounds to 0%.
    EXPECT_EQ(row.accessibleName(), "Documents, 3 MB, 0% of the disk");
    row.setRow(documents(3'000'000, 0.001, false));
    EXPECT_FALSE(row.measuringLabel()->isVisible());
}

TEST_F(StorageCategoryRowTest, UnlessSelectableTheRowIsInert)
{
    StorageCategoryRow row(documents(), true);
    render(&row, QSize(360, 0));
    EXPECT_FALSE(row.chevron()->isVisible());
    EXPECT_EQ(row.focusPolicy(), Qt::NoFocus);
    click(&row); // nothing selects, nothing breaks
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&row);
    EXPECT_EQ(iface->text(QAccessible::Description), "");
    EXPECT_EQ(KVProgressBar::clampedFraction(row.shareBar()->fraction()), 0.031);
}

TEST_F(StorageCategoryRowTest, WhenSelectableAClickKeyOrPressSelects)
{
    int selections = 0;
    StorageCategoryRow row(documents(), true, true);
    QObject::connect(&row, &StorageCategoryRow::selected, [&] { ++selections; });
    render(&row, QSize(360, 0));
    EXPECT_TRUE(row.chevron()->isVisible());
    click(&row);
    EXPECT_EQ(selections, 1);
    pressKey(&row, Qt::Key_Space, " ");
    EXPECT_EQ(selections, 2);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&row);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::ListItem);
    EXPECT_EQ(iface->text(QAccessible::Name), "Documents, 12.4 GB, 3% of the disk");
    EXPECT_EQ(iface->text(QAccessible::Description), "Shows details");
    // Assistive technology selects through this action, a third way in beside click and Space, so
    // the count goes from 2 to 3.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selections, 3);

    row.setSelectable(false);
    EXPECT_FALSE(row.chevron()->isVisible());
    click(&row);
    EXPECT_EQ(selections, 3);
    // The interface fetched before setSelectable is asked again, so the hint must follow the row's
    // current state.
    EXPECT_EQ(iface->text(QAccessible::Description), "");
}
