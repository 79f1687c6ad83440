#include "screens/overview/StorageRowList.h"

#include "DesignTestSupport.h"

#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "engine/util/ByteFormatter.h"
#include "screens/overview/StorageCategoryRow.h"

#include <QCoreApplication>
#include <QVBoxLayout>

using namespace DesignTestSupport;

namespace {

using Row = StorageComposition::Row;
constexpr qint64 gb = 1'000'000'000;

Row row(const QString& id, qint64 bytes)
{
    return Row{id,
               id,
               std::nullopt,
               QStringLiteral("doc"),
               bytes,
               QStringLiteral("categoryOther"),
               double(bytes) / double(1000 * gb),
               false};
}

bool anySelectable(const Row&)
{
    return true;
}

// Two lists side by side in a window on screen, so that figures that
// change roll as they do for the user.
class StorageRowListTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        KVMotion::setAnimationsEnabled(true);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(reference);
        column->addWidget(prepared);
        render(&window, QSize(600, 900));
    }
    void TearDown() override { KVMotion::setAnimationsEnabled(false); }

    QWidget window;
    StorageRowList* reference = new StorageRowList(false);
    StorageRowList* prepared = new StorageRowList(false);
};

// Rows made ahead are kept only where they already show what the next
// rows bring: the list then looks and moves as one never prepared (the
// rows it showed roll to their new figures, the rows it gains appear
// still), whatever came in between.
TEST_F(StorageRowListTest, RowsMadeAheadLookAndMoveAsRowsMadeAtTheUpdate)
{
    const QList<Row> shown = {row("documents", 120 * gb), row("free", 250 * gb)};
    const QList<Row> coming = {row("documents", 130 * gb), row("free", 240 * gb), row("media", 80 * gb),
                               row("apps", 20 * gb)};
    struct Case {
        const char* name;
        QList<Row> ahead;
        QList<Row> next;
        // How many of the rows made ahead serve the update.
        qsizetype served;
    };
    const QList<Case> cases = {
        {"the figures made ahead arrive", coming, coming, 2},
        {"a row made ahead changed",
         coming,
         {row("documents", 130 * gb), row("free", 240 * gb), row("media", 81 * gb), row("apps", 20 * gb)},
         0},
        {"the last row made ahead changed",
         coming,
         {row("documents", 130 * gb), row("free", 240 * gb), row("media", 80 * gb), row("apps", 21 * gb)},
         1},
        {"fewer rows arrive", coming, coming.first(3), 1},
        {"more rows arrive", coming, coming + QList<Row>{row("games", 5 * gb)}, 2},
        {"nothing to make ahead", shown, coming, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reference->setRows({}, {});
        prepared->setRows({}, {});
        reference->setRows(shown, anySelectable);
        prepared->setRows(shown, anySelectable);
        QCoreApplication::processEvents();

        prepared->prepare(c.ahead, anySelectable);
        EXPECT_EQ(prepared->rows().size(), std::max(shown.size(), c.ahead.size()));
        EXPECT_EQ(prepared->hasPreparedRows(), c.ahead.size() > shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_EQ(prepared->rows()[i]->row(), shown[i]) << "a row shown keeps its figures until the update";
        const QList<StorageCategoryRow*> madeAhead = prepared->rows().mid(shown.size());

        reference->setRows(c.next, anySelectable);
        prepared->setRows(c.next, anySelectable);
        EXPECT_FALSE(prepared->hasPreparedRows());
        ASSERT_EQ(prepared->rows().size(), c.next.size());
        for (qsizetype i = 0; i < c.next.size(); ++i) {
            SCOPED_TRACE(i);
            const StorageCategoryRow* row = prepared->rows()[i];
            EXPECT_EQ(row->row(), c.next[i]);
            EXPECT_EQ(row->sizeText()->text(), ByteFormatter::format(c.next[i].bytes));
            EXPECT_EQ(row->sizeText()->isRolling(), reference->rows()[i]->sizeText()->isRolling());
            EXPECT_TRUE(row->isSelectable());
        }
        EXPECT_EQ(prepared->rows().mid(shown.size(), c.served), madeAhead.first(c.served));
    }
}

} // namespace
