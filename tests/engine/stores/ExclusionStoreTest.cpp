/*
 * Tests the list of exclusion rules: adding, removing, filtering, loading and joining two copies.
 * ExclusionStore reads its rules from the preferences when it is built and writes the list back on
 * each change, so most tests plant a value, build a store, change it and compare the stored array.
 * Rules run newest first, in memory and in storage alike. Rules that cannot be read must survive a
 * change, as they would otherwise be lost without notice. The last test goes through
 * JsonFilePreferences and a damaged file on disk.
 */
#include "engine/stores/ExclusionStore.h"

#include "engine/util/StoredJson.h"
#include "platform/JsonFilePreferences.h"
#include "platform/MemoryPreferences.h"

#include "FileContents.h"
#include "TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using Kind = ExclusionRule::Kind;

const QDateTime added(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// A missing value or one that is no array gives an empty array, so a size check fails plainly in
// that case.
QJsonArray storedArray(const MemoryPreferences& preferences)
{
    return StoredJson::read(preferences, ExclusionStore::key).value_or(QJsonValue()).toArray();
}

// Gives each test an empty store and counts its rulesChanged signals from the moment it is built.
class ExclusionStoreTest : public ::testing::Test {
protected:
    ExclusionStoreTest()
    {
        QObject::connect(&store, &ExclusionStore::rulesChanged, [this] { ++notifications; });
    }

    // Declared before store so that it is built first and destroyed last.
    MemoryPreferences preferences;
    ExclusionStore store{preferences};
    int notifications = 0;
};

} // namespace

// Checks the order three ways: in the store, in the stored array and in a second store that reads
// the array.
TEST_F(ExclusionStoreTest, AddsNewestFirstAndStoresThatOrder)
{
    const ExclusionRule a = ExclusionRule::file(FilePath("/home/ann/a.dmg"), added);
    const ExclusionRule b = ExclusionRule::fileExtension(QStringLiteral("iso"), added);

    EXPECT_TRUE(store.add(a));
    EXPECT_TRUE(store.add(b));

    EXPECT_EQ(store.rules(), (QList<ExclusionRule>{b, a}));
    EXPECT_EQ(notifications, 2);
    const QJsonArray stored = storedArray(preferences);
    // The elements are indexed below, so the test must stop here if the size is wrong.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(ExclusionRule::fromJson(stored[0]), b);
    EXPECT_EQ(ExclusionRule::fromJson(stored[1]), a);
    EXPECT_EQ(ExclusionStore(preferences).rules(), store.rules());
}

// A rejected rule must leave no trace: add returns false, there is no signal and the stored value
// stays the same.
TEST_F(ExclusionStoreTest, IgnoresDuplicatesAndEmptyValues)
{
    store.add(ExclusionRule::file(FilePath("/home/ann/a.dmg"), added));
    const QJsonValue storedBefore = *preferences.json(ExclusionStore::key);

    // The "." step in the path makes no difference, nor does the later date: it is still the same
    // file.
    EXPECT_FALSE(store.add(ExclusionRule::file(FilePath("/home/ann/./a.dmg"), added.addDays(1))));
    // Without its spaces and dot nothing is left of this extension, so it counts as empty.
    EXPECT_FALSE(store.add(ExclusionRule::fileExtension(QStringLiteral(" . "), added)));
    EXPECT_FALSE(store.add(ExclusionRule(QUuid::createUuid(), Kind::folder, QString(), added)));

    EXPECT_EQ(store.rules().size(), 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(*preferences.json(ExclusionStore::key), storedBefore);

    // The kind is part of what makes a rule the same: a folder rule for the path of a file rule is
    // a new one.
    EXPECT_TRUE(store.add(ExclusionRule::folder(FilePath("/home/ann/a.dmg"), added)));
    EXPECT_EQ(store.rules().size(), 2);
}

// Removing goes by id. An id that is not in the list changes no rule, yet the list is still
// written and announced.
TEST_F(ExclusionStoreTest, RemovesByIdentifierAndAlwaysRewrites)
{
    const ExclusionRule a = ExclusionRule::file(FilePath("/a"), added);
    const ExclusionRule b = ExclusionRule::file(FilePath("/b"), added);
    const ExclusionRule c = ExclusionRule::file(FilePath("/c"), added);
    store.add(a);
    store.add(b);
    store.add(c);

    store.remove(b.id());
    EXPECT_EQ(store.rules(), (QList<ExclusionRule>{c, a}));

    // Puts a foreign value under the key behind the store's back, so that the next line's write
    // can be seen.
    preferences.setData(ExclusionStore::key, "planted");
    store.remove(QUuid::createUuid());
    EXPECT_EQ(store.rules(), (QList<ExclusionRule>{c, a}));
    // Two rules can be read again, so the planted text was replaced from the rules in memory.
    EXPECT_EQ(storedArray(preferences).size(), 2);
    // Three adds and two removes, the one without a match included.
    EXPECT_EQ(notifications, 5);
}

// A rule that does not decode (a kind a newer version knows, a damaged one)
// is not among the rules, but it stays where it was in the stored list, and
// the rules that do decode load beside it; a change writes them all back.
TEST(ExclusionStoreLoading, RulesThatDoNotDecodeAreKeptInTheirPlace)
{
    const QByteArray good = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":0})";
    // Complete and well formed but for its kind, which this version does not know.
    const QByteArray unknownKind =
        R"({"id":"6BA7B811-9DAD-11D1-80B4-00C04FD430C8","kind":"glob","value":"*","addedAt":0})";
    const QByteArray other =
        R"({"id":"6BA7B812-9DAD-11D1-80B4-00C04FD430C8","kind":"folder","value":"/b","addedAt":0})";
    const struct {
        QByteArray stored;
        // How many rules the store offers; the stored array may hold more elements than that.
        int readable;
    } cases[] = {
        {"[" + good + "," + unknownKind + "," + other + "]", 2},
        {"[" + good + ",null]", 1},
        {"[" + unknownKind + "]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        MemoryPreferences preferences;
        preferences.setData(ExclusionStore::key, c.stored);
        ExclusionStore store(preferences);
        EXPECT_EQ(store.rules().size(), c.readable);
        EXPECT_EQ(preferences.json(ExclusionStore::key), QJsonValue(QJsonDocument::fromJson(c.stored).array()))
            << "loading writes it as plain JSON, as it was stored";

        // This local hides the date of the same name declared at the top.
        const ExclusionRule added = ExclusionRule::fileExtension(QStringLiteral("iso"));
        ASSERT_TRUE(store.add(added));
        QJsonArray expected = QJsonDocument::fromJson(c.stored).array();
        // The new rule goes first and the rest is compared element by element, so an unreadable
        // rule that moved or vanished would fail here.
        expected.prepend(added.toJson());
        EXPECT_EQ(storedArray(preferences), expected);
        // Removing a rule takes that one alone.
        store.remove(added.id());
        EXPECT_EQ(storedArray(preferences), QJsonDocument::fromJson(c.stored).array());
    }
}

// A stored value that does not decode as a whole gives no rules; it stays as
// it is until the next change is saved, which keeps it aside first.
TEST(ExclusionStoreLoading, AValueThatDoesNotDecodeIsKeptAsideBeforeItIsReplaced)
{
    const QByteArray good = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":0})";
    // Among them an array that is cut off and an object where an array is expected. Neither gives
    // single rules that could be kept in place, so the value is kept as a whole.
    const QByteArray cases[] = {"[" + good + ",", "{}", ""};
    for (const QByteArray& stored : cases) {
        SCOPED_TRACE(stored.constData());
        MemoryPreferences preferences;
        preferences.setData(ExclusionStore::key, stored);
        ExclusionStore store(preferences);
        EXPECT_TRUE(store.rules().isEmpty());
        // Building the store does not touch the bytes; that is left to the first add.
        EXPECT_EQ(preferences.data(ExclusionStore::key), stored);
        ASSERT_TRUE(store.add(ExclusionRule::fileExtension(QStringLiteral("iso"))));
        // The second add finds a list that decodes, so no further copy is made and kept holds one
        // entry.
        ASSERT_TRUE(store.add(ExclusionRule::fileExtension(QStringLiteral("dmg"))));
        EXPECT_EQ(storedArray(preferences).size(), 2);
        QList<QByteArray> kept;
        for (auto it = preferences.values().cbegin(); it != preferences.values().cend(); ++it) {
            // Reading the copy as QByteArray also checks its type, because std::get throws if the
            // value was kept in another form.
            if (it.key().startsWith(ExclusionStore::key + QStringLiteral(".unreadable-")))
                kept << std::get<QByteArray>(it.value());
        }
        EXPECT_EQ(kept, QList<QByteArray>{stored}) << "kept once";
    }
    // A number under the key is handled in the same way: no rules, then two values after the first
    // change, the new list and the old number.
    MemoryPreferences wrongType;
    wrongType.setInteger(ExclusionStore::key, 3);
    ExclusionStore store(wrongType);
    EXPECT_TRUE(store.rules().isEmpty());
    store.add(ExclusionRule::fileExtension(QStringLiteral("iso")));
    EXPECT_EQ(wrongType.values().size(), 2);
}

// Two running copies (two logins on one home) each add or remove rules: the
// join keeps both copies' changes.
TEST(ExclusionStoreMerge, KeepsTheRulesOfBothCopies)
{
    // Builds a value in the plain JSON form that the store writes now.
    const auto stored = [](const QList<ExclusionRule>& rules) {
        QJsonArray array;
        for (const ExclusionRule& rule : rules)
            array.append(rule.toJson());
        return PreferenceValue(QJsonValue(array));
    };
    // The form older versions stored: JSON text in a data value.
    const auto storedAsText = [&stored](const QList<ExclusionRule>& rules) {
        return PreferenceValue(QJsonDocument(std::get<QJsonValue>(stored(rules)).toArray()).toJson());
    };
    // Expects a joined value in the plain form with only readable rules: std::get throws on
    // another form, and the optionals are dereferenced unchecked.
    const auto rulesOf = [](const std::optional<PreferenceValue>& value) {
        QList<ExclusionRule> rules;
        for (const QJsonValue& element : std::get<QJsonValue>(*value).toArray())
            rules << *ExclusionRule::fromJson(element);
        return rules;
    };
    // A rule missing from one copy is judged by the value before. In the second case a was there
    // before and this copy lacks it, so it was removed and stays out, although the other copy
    // still has it. The rule theirs was not there before, so it was added and stays.
    const ExclusionRule a = ExclusionRule::file(FilePath("/h/a"), added);
    const ExclusionRule b = ExclusionRule::file(FilePath("/h/b"), added);
    const ExclusionRule mine = ExclusionRule::file(FilePath("/h/mine"), added);
    const ExclusionRule theirs = ExclusionRule::file(FilePath("/h/theirs"), added);
    // Differs from theirs in its date but excludes the same file; when both are new, the other
    // copy's rule is the one that stays.
    const ExclusionRule sameAsTheirs = ExclusionRule::file(FilePath("/h/theirs"), added.addSecs(1));

    // Each added one: both stay, this copy's first.
    EXPECT_EQ(rulesOf(ExclusionStore::merge(stored({a}), stored({mine, a}), stored({theirs, a}))),
              (QList<ExclusionRule>{mine, theirs, a}));
    // This copy removed a, the other added one.
    EXPECT_EQ(rulesOf(ExclusionStore::merge(stored({a, b}), stored({b}), stored({theirs, a, b}))),
              (QList<ExclusionRule>{theirs, b}));
    // Both added the same path: once.
    EXPECT_EQ(rulesOf(ExclusionStore::merge(stored({}), stored({sameAsTheirs}), stored({theirs}))),
              (QList<ExclusionRule>{theirs}));
    // The value before, or the other copy's, in the older form.
    EXPECT_EQ(rulesOf(ExclusionStore::merge(storedAsText({a}), stored({mine, a}), storedAsText({theirs, a}))),
              (QList<ExclusionRule>{mine, theirs, a}));
    // Nothing stored before.
    EXPECT_EQ(rulesOf(ExclusionStore::merge(std::nullopt, stored({mine}), stored({theirs}))),
              (QList<ExclusionRule>{mine, theirs}));
    // Theirs does not decode: this copy's value.
    EXPECT_EQ(ExclusionStore::merge(stored({}), stored({mine}), PreferenceValue(qint64(3))), stored({mine}));
}

// Loading does not apply the check for duplicates that add makes: both rules for "/a" stay, in
// their stored order, and the extra field of the second does no harm.
TEST(ExclusionStoreLoading, KeepsStoredRulesAsTheyAre)
{
    MemoryPreferences preferences;
    preferences.setData(ExclusionStore::key, R"([
        {"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":10},
        {"id":"6BA7B811-9DAD-11D1-80B4-00C04FD430C8","kind":"file","value":"/a","addedAt":5,"note":"old"}])");

    const ExclusionStore store(preferences);

    ASSERT_EQ(store.rules().size(), 2);
    // The stored 10 is seconds since the start of 2001 in UTC.
    EXPECT_EQ(store.rules()[0].addedAt(), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10), Qt::UTC));
    EXPECT_EQ(store.rules()[1].id(), QUuid::fromString(QStringLiteral("6BA7B811-9DAD-11D1-80B4-00C04FD430C8")));
}

// The filter takes items of the caller's type and a function that gives the path of each; here the
// items are the paths themselves.
TEST_F(ExclusionStoreTest, FiltersItemsKeepingTheirOrder)
{
    const QList<QByteArray> paths{"/h/Movies/a.mov", "/h/Downloads/b.iso", "/h/Downloads/c.zip", "/h/Movies2/d.mov"};
    auto urlOf = [](const QByteArray& path) { return FilePath(path); };
    // Without rules the list comes back whole.
    EXPECT_EQ(store.filter(paths, urlOf), paths);

    // Covers the folder itself and what lies in it, but not "/h/Movies2", which merely begins with
    // the same letters.
    store.add(ExclusionRule::folder(FilePath("/h/Movies"), added));
    // Given in capitals to show that case does not matter: it excludes b.iso.
    store.add(ExclusionRule::fileExtension(QStringLiteral("ISO"), added));

    EXPECT_EQ(store.filter(paths, urlOf), (QList<QByteArray>{"/h/Downloads/c.zip", "/h/Movies2/d.mov"}));
    EXPECT_TRUE(store.isExcluded(FilePath("/h/Movies")));
    EXPECT_FALSE(store.isExcluded(FilePath("/h/Downloads")));
}

// Fields a newer version added to a rule stay with it when a change is saved.
TEST(ExclusionStoreLoading, FieldsANewerVersionAddedToARuleStay)
{
    QJsonObject rule = ExclusionRule::file(FilePath("/home/ann/a.iso"), added).toJson();
    rule.insert("note", "keep for the installer");
    MemoryPreferences preferences;
    // Stored in the plain form, so the text form plays no part in this test.
    preferences.setJson(ExclusionStore::key, QJsonArray{rule});
    ExclusionStore store(preferences);
    ASSERT_TRUE(store.add(ExclusionRule::fileExtension(QStringLiteral("dmg"), added)));
    const QJsonArray stored = storedArray(preferences);
    ASSERT_EQ(stored.size(), 2);
    // The added rule took index 0; the old one must be equal to the last field, the added note
    // included.
    EXPECT_EQ(stored.at(1).toObject(), rule);
}

// The preferences file as a user's home may hold it after a crash or an
// editor's slip, with 40 exclusions: one byte that is not UTF-8 in another
// setting, or a cut after the exclusions, leaves every rule in force; a cut
// inside the exclusions is told (the file's read problem names them).
TEST(ExclusionStoreLoading, ADamagedFileKeepsTheExclusionsItHolds)
{
    // Forty rules make the list long enough to be cut in its middle, with whole rules on either
    // side of the cut.
    QJsonArray rules;
    for (int i = 0; i < 40; ++i)
        rules.append(
            ExclusionRule::file(FilePath(QByteArray("/home/ann/Downloads/kept-") + QByteArray::number(i)), added)
                .toJson());
    const FilePath excluded("/home/ann/Downloads/kept-17");
    // A QHash has no fixed order, so the places of the settings are looked up in the encoded bytes
    // and not assumed.
    QHash<QString, PreferenceValue> values{
        {ExclusionStore::key, QJsonValue(rules)},
        {QStringLiteral("com.solvantrek.kuvro.settings.enabled-categories"),
         QStringList{QStringLiteral("Old Downloads"), QStringLiteral("Heavy Files")}},
        {QStringLiteral("com.solvantrek.kuvro.settings.old-downloads-days"), qint64(30)},
    };
    const QByteArray whole = JsonFilePreferences::encode(values);
    const qsizetype exclusionsAt = whole.indexOf(ExclusionStore::key.toUtf8());
    const qsizetype categoryAt = whole.indexOf("Heavy Files");
    // The offsets are used to index and cut the bytes below, and a failed search would give -1.
    ASSERT_GT(exclusionsAt, 0);
    ASSERT_GT(categoryAt, 0);
    QByteArray badByte = whole;
    // The byte 0xff never occurs in UTF-8. It replaces the second letter of Heavy Files and so
    // lies outside the exclusions.
    badByte[categoryAt + 1] = '\xff';
    // Ends three bytes into the later of the two finds. That lies after the exclusions only if
    // they come before the categories; if not, the table uses badByte for that row instead.
    const QByteArray cutAfter = whole.left(std::max(exclusionsAt, categoryAt) + 3);
    // The second search starts at the exclusions, so its result counts from there and exclusionsAt
    // is added back. The cut falls just before rule 20 of 0 to 39.
    const QByteArray cutInside = whole.left(exclusionsAt + whole.mid(exclusionsAt).indexOf("kept-20"));

    const struct {
        const char* name;
        QByteArray content;
        bool rulesKept;
    } cases[] = {
        {"a byte that is not UTF-8 in a category name", badByte, true},
        {"cut after the exclusions", exclusionsAt < categoryAt ? cutAfter : badByte, true},
        {"cut inside the exclusions", cutInside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const QString file = QFile::decodeName(tmp.file("kuvro.json"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        // Closed before the preferences read the file, so that no bytes are left waiting in the
        // buffer.
        out.close();
        JsonFilePreferences preferences(file, {0, {}});
        const ExclusionStore store(preferences);
        // Each of the three contents must be reported as a read problem, also where no rule was
        // lost. The check must stop the test, since the next line dereferences the value.
        ASSERT_TRUE(preferences.saveState()->readProblem().has_value());
        const PreferencesReadProblem& problem = *preferences.saveState()->readProblem();
        if (c.rulesKept) {
            // The damage lies elsewhere in the file, so it must not cost a single rule.
            EXPECT_EQ(store.rules().size(), 40);
            EXPECT_TRUE(store.isExcluded(excluded)) << "the excluded file is not offered";
            EXPECT_FALSE(problem.unreadKeys.contains(ExclusionStore::key));
        } else {
            // Lost exclusions could lead to files being offered that the user had excluded, so the
            // key has to be named among the unread ones.
            EXPECT_TRUE(problem.unreadKeys.contains(ExclusionStore::key)) << "the window says so";
            EXPECT_TRUE(problem.cut);
        }
        ASSERT_TRUE(problem.keptAs.has_value());
        // Compared with the damaged content as written, byte for byte, so the copy must be neither
        // repaired nor encoded anew.
        EXPECT_EQ(readFile(problem.keptAs->native()), c.content) << "the file as it was is kept";
    }
}
