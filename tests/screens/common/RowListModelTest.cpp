// The keyed list models: what a change of the list tells the views (row by
// row, in runs, as a reorder or as a reset), and what stays with a row (its
// tick, the focus) across a re-sort.
#include "screens/common/IndexedRowsModel.h"
#include "screens/common/KeyedRowsModel.h"
#include "screens/common/ListDiff.h"
#include "screens/largefiles/LargeFilesListModel.h"

#include "ModelSignalLog.h"

#include <gtest/gtest.h>

namespace {

using Diff = ListDiff<QString>;

QList<QString> keys(const char* letters)
{
    QList<QString> out;
    for (const char* c = letters; *c; ++c)
        out << QString(QChar(*c));
    return out;
}

struct Letter {
    QString key_;
    int value = 0;
    const QString& key() const { return key_; }
    friend bool operator==(const Letter&, const Letter&) = default;
};

class LetterModel : public KeyedRowsModel<Letter, QString> {
protected:
    QVariant rowData(const Letter& row, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(row.key_ + QString::number(row.value)) : QVariant();
    }
};

class LetterIndexModel : public IndexedRowsModel<Letter, QString> {
protected:
    const QString& keyOf(const Letter& letter) const override { return letter.key_; }
    QVariant itemData(const Letter& letter, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(letter.key_ + QString::number(letter.value)) : QVariant();
    }
};

// The positions of `names` (letters) in `items`, in that order.
QList<qsizetype> at(const QList<Letter>& items, const char* names)
{
    QList<qsizetype> positions;
    for (const char* c = names; *c; ++c)
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items.at(i).key_ == QString(QChar(*c))) {
                positions << i;
                break;
            }
    return positions;
}

QList<Letter> letters(const char* names, int value = 0)
{
    QList<Letter> out;
    for (const QString& key : keys(names))
        out << Letter{key, value};
    return out;
}

QStringList shown(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString();
    return out;
}

LargeFile file(const char* path, qint64 size, LargeFileKind kind = LargeFileKind::other)
{
    return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, kind);
}

} // namespace

TEST(ListDiffTest, KindsAndRuns)
{
    using Run = Diff::Run;
    struct Case {
        const char* before;
        const char* after;
        Diff::Kind kind;
        QList<Run> removed;
        QList<Run> inserted;
    };
    const Case cases[] = {
        {"abcd", "abcd", Diff::Kind::same, {}, {}},
        {"", "", Diff::Kind::same, {}, {}},
        {"abcd", "acd", Diff::Kind::edits, {{1, 1}}, {}},
        // Removed runs come last first, so each can be taken out as it stands.
        {"abcdef", "adf", Diff::Kind::edits, {{4, 4}, {1, 2}}, {}},
        {"ad", "abcd", Diff::Kind::edits, {}, {{1, 2}}},
        {"abc", "xabcy", Diff::Kind::edits, {}, {{0, 0}, {4, 4}}},
        {"abc", "axc", Diff::Kind::edits, {{1, 1}}, {{1, 1}}},
        {"", "ab", Diff::Kind::edits, {}, {{0, 1}}},
        {"ab", "", Diff::Kind::edits, {{0, 1}}, {}},
        {"abcd", "dcba", Diff::Kind::reorder, {}, {}},
        {"abcd", "bax", Diff::Kind::reset, {}, {}},
        // Every other row going is many runs: cheaper as a reset.
        {"abcdefghijklmnopqrst", "acegikmoqs", Diff::Kind::reset, {}, {}},
    };
    for (const Case& c : cases) {
        const Diff diff = Diff::between(keys(c.before), keys(c.after));
        EXPECT_EQ(diff.kind, c.kind) << c.before << " -> " << c.after;
        EXPECT_EQ(diff.removed, c.removed) << c.before << " -> " << c.after;
        EXPECT_EQ(diff.inserted, c.inserted) << c.before << " -> " << c.after;
    }
}

TEST(KeyedRowsModelTest, ReportsOnlyWhatChanged)
{
    LetterModel model;
    model.setRows(letters("abcde"));
    using Kind = ModelSignalLog::Kind;
    ModelSignalLog log(&model);

    // One value changes: one row is reported.
    QList<Letter> next = letters("abcde");
    next[2].value = 7;
    model.setRows(next);
    EXPECT_EQ(log.entries, (QList<ModelSignalLog::Entry>{{Kind::changed, 2, 2}}));
    EXPECT_EQ(shown(model), (QStringList{"a0", "b0", "c7", "d0", "e0"}));

    // The same list again: nothing.
    log.clear();
    model.setRows(next);
    EXPECT_TRUE(log.entries.isEmpty());

    // One row goes, one comes, and a neighbour changes.
    next.removeAt(1);
    next.insert(3, Letter{"x", 1});
    next[0].value = 3;
    model.setRows(next);
    EXPECT_EQ(log.entries,
              (QList<ModelSignalLog::Entry>{{Kind::removed, 1, 1}, {Kind::inserted, 3, 3}, {Kind::changed, 0, 0}}));
    EXPECT_EQ(shown(model), (QStringList{"a3", "c7", "d0", "x1", "e0"}));
}

TEST(KeyedRowsModelTest, AReorderKeepsPersistentIndexesOnTheirRows)
{
    LetterModel model;
    model.setRows(letters("abcd"));
    const QPersistentModelIndex onB = model.index(1);
    ModelSignalLog log(&model);
    QList<Letter> sorted = letters("dcba");
    sorted[0].value = 5; // a value may change with the order
    model.setRows(sorted);
    EXPECT_EQ(log.entries,
              (QList<ModelSignalLog::Entry>{{ModelSignalLog::Kind::reordered}, {ModelSignalLog::Kind::changed, 0, 0}}));
    EXPECT_EQ(shown(model), (QStringList{"d5", "c0", "b0", "a0"}));
    EXPECT_EQ(onB.row(), 2) << "the index follows its row";

    // A filter that keeps a few runs.
    model.setRows(letters("dcbaefghijklmnopq").mid(0, 1) + letters("wxyz"));
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 0) << "a few runs are rows removed and inserted";
    // Rows that stay but change places while others come and go: a reset.
    model.setRows(letters("zqd"));
    EXPECT_EQ(log.count(ModelSignalLog::Kind::reset), 1);
    EXPECT_EQ(shown(model), (QStringList{"z0", "q0", "d0"}));
}

TEST(LargeFilesListModelTest, RowsTicksAndOneToggle)
{
    LargeFilesListModel model(FilePath("/home/ann"));
    model.setNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
    const QList<LargeFile> files{file("/home/ann/Videos/trip.mkv", 6'000'000'000, LargeFileKind::video),
                                 file("/home/ann/Downloads/backup.zip", 2'000'000'000, LargeFileKind::archive),
                                 file("/home/ann/x.bin", 150'000'000)};
    model.setFiles(files, {files[1].id_});
    struct Expected {
        const char* key_;
        Qt::CheckState check;
        const char* subtitle;
        const char* size;
        const char* accessible;
    };
    const Expected rows[] = {
        {"trip.mkv", Qt::Unchecked, "~/Videos \u00B7 Videos", "6 GB", "trip.mkv, 6 GB, ~/Videos \u00B7 Videos"},
        {"backup.zip", Qt::Checked, "~/Downloads \u00B7 Archives", "2 GB",
         "backup.zip, 2 GB, ~/Downloads \u00B7 Archives"},
        {"x.bin", Qt::Unchecked, "~", "150 MB", "x.bin, 150 MB, ~"},
    };
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = model.index(row);
        EXPECT_EQ(index.data().toString(), rows[row].key_);
        EXPECT_EQ(index.data(Qt::CheckStateRole).toInt(), rows[row].check) << row;
        EXPECT_EQ(index.data(RowRoles::selected).toBool(), rows[row].check == Qt::Checked) << row;
        EXPECT_EQ(index.data(LargeFilesListModel::subtitleRole).toString(), QString::fromUtf8(rows[row].subtitle));
        EXPECT_EQ(index.data(LargeFilesListModel::sizeTextRole).toString(), rows[row].size);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), QString::fromUtf8(rows[row].accessible));
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), files[row].id_.toString()) << "the full path";
        EXPECT_TRUE(index.data(RowRoles::opensOnDoubleClick).toBool());
    }

    // Ticking one more file reports that row alone.
    ModelSignalLog log(&model);
    model.setFiles(files, {files[1].id_, files[2].id_});
    EXPECT_EQ(log.entries, (QList<ModelSignalLog::Entry>{{ModelSignalLog::Kind::changed, 2, 2}}));
    EXPECT_EQ(model.index(2).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // A path listed twice has one row.
    model.setFiles({files[0], files[0]}, {});
    EXPECT_EQ(model.rowCount(), 1);
}

// A change of a few ticks reports the rows of the paths that changed, in
// runs, wherever they stand among filtered rows and repeats.
TEST(LargeFilesListModelTest, ChangedTicksReportTheirRows)
{
    using Kind = ModelSignalLog::Kind;
    using Entries = QList<ModelSignalLog::Entry>;
    // "c" is filtered out; the second "a" is a repeat, not shown.
    const QList<LargeFile> files{file("/h/a", 900'000'000), file("/h/b", 800'000'000), file("/h/c", 700'000'000),
                                 file("/h/d", 600'000'000), file("/h/e", 500'000'000), file("/h/a", 400'000'000)};
    const QList<qsizetype> shown{0, 1, 3, 4, 5};
    const auto paths = [](QList<const char*> names) {
        QSet<FilePath> set;
        for (const char* name : names)
            set.insert(FilePath(QByteArray("/h/") + name));
        return set;
    };
    const struct {
        QList<const char*> from;
        QList<const char*> to;
        Entries told;
    } cases[] = {
        {{}, {"b"}, {{Kind::changed, 1, 1}}},
        {{"b"}, {}, {{Kind::changed, 1, 1}}},
        {{}, {"b", "d"}, {{Kind::changed, 1, 2}}},
        {{}, {"a", "e"}, {{Kind::changed, 0, 0}, {Kind::changed, 3, 3}}},
        {{"a"}, {"a", "e"}, {{Kind::changed, 3, 3}}},
        {{"a", "e"}, {"b"}, {{Kind::changed, 0, 1}, {Kind::changed, 3, 3}}},
        {{}, {"c"}, {}},
        {{}, {"elsewhere"}, {}},
    };
    for (const auto& test : cases) {
        LargeFilesListModel model(FilePath("/h"));
        model.setFiles(files, shown, paths(test.from));
        ModelSignalLog log(&model);
        model.setFiles(files, shown, paths(test.to));
        EXPECT_EQ(log.entries, test.told) << test.from.size() << " ticked, then " << test.to.size();
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.isTicked(row), paths(test.to).contains(model.fileAt(row).id_)) << row;
    }
}

TEST(IndexedRowsModelTest, ANewChoiceOfTheSameItemsIsToldAsItHappened)
{
    using Kind = ModelSignalLog::Kind;
    using Entries = QList<ModelSignalLog::Entry>;
    const QList<Letter> items = letters("abcdefghijklmnopqrst");
    struct Case {
        const char* from;
        const char* to;
        Entries told;
    };
    const Case cases[] = {
        {"abcd", "abcd", {}},
        {"abcd", "dcba", {{Kind::reordered}}},
        {"abcdef", "abef", {{Kind::removed, 2, 3}}},
        // Removed from the end first, so each run stands where it was told.
        {"abcdef", "bdf", {{Kind::removed, 4, 4}, {Kind::removed, 2, 2}, {Kind::removed, 0, 0}}},
        {"abef", "abcdef", {{Kind::inserted, 2, 3}}},
        {"ace", "abcde", {{Kind::inserted, 1, 1}, {Kind::inserted, 3, 3}}},
        {"abcd", "aecd", {{Kind::removed, 1, 1}, {Kind::inserted, 1, 1}}},
        // A filter keeping every other row is many runs: one reset.
        {"abcdefghijklmnopqrst", "acegikmoqs", {{Kind::reset}}},
        // Rows that stay change places while others go: a reset.
        {"abcd", "dba", {{Kind::reset}}},
    };
    for (const Case& c : cases) {
        LetterIndexModel model;
        model.setItems(items, at(items, c.from));
        ModelSignalLog log(&model);
        model.setItems(items, at(items, c.to));
        EXPECT_EQ(log.entries, c.told) << c.from << " -> " << c.to;
        QStringList expected;
        for (const qsizetype position : at(items, c.to))
            expected << items.at(position).key_ + "0";
        EXPECT_EQ(shown(model), expected) << c.from << " -> " << c.to;
        EXPECT_EQ(model.items().constData(), items.constData()) << "the items are shared, not copied";
    }
}

TEST(IndexedRowsModelTest, NoRowsAfterNoRowsIsNoChange)
{
    using Kind = ModelSignalLog::Kind;
    using Entries = QList<ModelSignalLog::Entry>;
    const QList<Letter> items = letters("abcd");
    LetterIndexModel model;
    model.setItems(items, at(items, "ab"));
    ModelSignalLog log(&model);
    // The rows go one filter, and the next filter shows none either: the
    // emptied rows and the new empty choice compare equal.
    model.setItems(items, at(items, ""));
    model.setItems(items, at(items, ""));
    model.setItems(items, {});
    EXPECT_EQ(log.entries, (Entries{{Kind::removed, 0, 1}}));
    model.setItems(items, at(items, "c"));
    EXPECT_EQ(log.entries, (Entries{{Kind::removed, 0, 1}, {Kind::inserted, 0, 0}}));
    EXPECT_EQ(shown(model), QStringList{"c0"});
}

TEST(IndexedRowsModelTest, ASortMovesPersistentIndexesWithTheirItems)
{
    const QList<Letter> items = letters("abcd");
    LetterIndexModel model;
    model.setItems(items, at(items, "abcd"));
    const QPersistentModelIndex onB = model.index(1);
    model.setItems(items, at(items, "dcba"));
    EXPECT_EQ(onB.row(), 2);
    model.setItems(items, at(items, "db"));
    EXPECT_EQ(onB.row(), 1) << "and through a filter";
}

TEST(IndexedRowsModelTest, NewItemsReportTheRowsWhoseValuesOrKeysChanged)
{
    using Kind = ModelSignalLog::Kind;
    using Entries = QList<ModelSignalLog::Entry>;
    LetterIndexModel model;
    QList<Letter> items = letters("abcde");
    model.setItems(items, at(items, "abcde"));
    ModelSignalLog log(&model);

    // The same keys in the same places: one value changed, one row told.
    items[3].value = 4;
    model.setItems(items, at(items, "abcde"));
    EXPECT_EQ(log.entries, (Entries{{Kind::changed, 3, 3}}));

    // A value that changes the order: the move, then the changed row where it went.
    log.clear();
    items[4].value = 9;
    model.setItems(items, at(items, "eabcd"));
    EXPECT_EQ(log.entries, (Entries{{Kind::reordered}, {Kind::changed, 0, 0}}));
    EXPECT_EQ(shown(model), (QStringList{"e9", "a0", "b0", "c0", "d4"}));

    // One item leaves the list and a new one comes (other keys, other places):
    // told by key, with the values of the rows that stayed.
    log.clear();
    QList<Letter> next = letters("abdex");
    next[0].value = 1;
    next[2].value = 4;
    next[3].value = 9;
    model.setItems(next, at(next, "eabdx"));
    EXPECT_EQ(log.entries, (Entries{{Kind::removed, 3, 3}, {Kind::inserted, 4, 4}, {Kind::changed, 1, 1}}));
    EXPECT_EQ(shown(model), (QStringList{"e9", "a1", "b0", "d4", "x0"}));

    // An item listed twice shows once, where it first stands.
    QList<Letter> twice = letters("abab");
    twice[2].value = 7;
    model.setItems(twice, {0, 1, 2, 3});
    EXPECT_EQ(shown(model), (QStringList{"a0", "b0"}));
    model.setItems(twice, {3, 2, 1, 0});
    EXPECT_EQ(shown(model), (QStringList{"b0", "a0"}));
}

// A key listed more than once has one row, where it first stands, whatever
// came before: the first list, a new list after another, and as many keys
// as the table holds hashes of (a long run of distinct keys, then repeats),
// and thousands of keys repeated out of order.
TEST(IndexedRowsModelTest, EachKeyShowsOnceWhereItFirstStands)
{
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QChar(0x100 + i);
    const QString manyTwice = many + many.left(5) + QStringLiteral("z") + many.right(3);
    // Enough keys for every hash bucket to hold several, repeated out of order.
    QString thousands;
    for (int i = 0; i < 5000; ++i)
        thousands += QChar(0x1000 + i);
    QString thousandsAgain;
    for (int i = 4999; i >= 0; i -= 7)
        thousandsAgain += thousands.at(i);
    const QString thousandsTwice = thousands + thousandsAgain + QStringLiteral("z") + thousands.left(100);
    const struct {
        QString names;
        QString shown;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("ab"), QStringLiteral("ab")},
        {QStringLiteral("aa"), QStringLiteral("a")},
        {QStringLiteral("aaaa"), QStringLiteral("a")},
        {QStringLiteral("abab"), QStringLiteral("ab")},
        {QStringLiteral("abcbadc"), QStringLiteral("abcd")},
        {many, many},
        {manyTwice, many + QStringLiteral("z")},
        {thousandsTwice, thousands + QStringLiteral("z")},
    };
    for (const auto& test : cases) {
        QList<Letter> items;
        QList<qsizetype> all;
        for (const QChar key_ : test.names) {
            all << items.size();
            items << Letter{QString(key_), int(items.size())};
        }
        QStringList expected;
        for (const QChar key_ : test.shown)
            expected << QString(key_) + QString::number(test.names.indexOf(key_));
        for (const bool afterAnother : {false, true}) {
            LetterIndexModel model;
            if (afterAnother)
                model.setItems(letters("qrs", 5), {0, 1, 2});
            model.setItems(items, all);
            EXPECT_EQ(shown(model), expected) << test.names.size() << " keys, after another list: " << afterAnother;
        }
    }
}
