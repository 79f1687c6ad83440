/*
 * Checks how a measurement becomes JSON and is read back, down to single keys, value types and
 * array order. A filled sample is encoded, its JSON inspected or altered, and the result decoded
 * again, either directly as a QJsonObject or through JSON text when the parser should take part.
 * Decoding gives an optional, so a malformed value shows up as an empty one and not as a
 * half-filled measurement.
 */
#include "measurement/StorageBreakdownMeasurement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The applications size is 2^53 + 1, the first whole number a double cannot hold: passed through
// one, it would come back as 9'007'199'254'740'992 and the comparisons would fail. Zero bytes for
// caches and the empty detail for media check that entries which are present but empty are not
// lost.
StorageBreakdownMeasurement sample()
{
    StorageBreakdownMeasurement m;
    m.sizes = {{StorageCategory::applications, 9'007'199'254'740'993}, {StorageCategory::caches, 0}};
    m.measuredAt = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
    m.unreadableFolders = 3;
    m.protectedFolders = 2;
    StorageCategoryDetail detail;
    detail.largestFiles = {{FilePath("/home/ann/Downloads/a \"b\".zip"), 500, false}};
    detail.largestChildren = {{FilePath("/home/ann/Downloads/Café"), 900, true}};
    m.details = std::map<StorageCategory, StorageCategoryDetail>{{StorageCategory::downloads, detail},
                                                                 {StorageCategory::media, {}}};
    return m;
}

QJsonObject objectOf(const QJsonObject& json)
{
    return json;
}

QByteArray jsonOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The measurement stored as the JSON text `json`.
std::optional<StorageBreakdownMeasurement> decodedText(const QByteArray& json)
{
    // Text that does not parse gives a null document, so neither test holds and the decoder gets a
    // null value. A top-level array is passed on, so that fromJson itself has to refuse it.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return StorageBreakdownMeasurement::fromJson(document.isObject()  ? QJsonValue(document.object())
                                                 : document.isArray() ? QJsonValue(document.array())
                                                                      : QJsonValue());
}

} // namespace

TEST(StorageBreakdownMeasurement, RoundTripsThroughItsStoredForm)
{
    const StorageBreakdownMeasurement m = sample();
    EXPECT_EQ(StorageBreakdownMeasurement::fromJson(m.toJson()), m);

    // Only the date is set. The optional keys must be left out altogether, while sizes is written
    // even when empty, because a value without sizes does not decode.
    StorageBreakdownMeasurement bare;
    bare.measuredAt = m.measuredAt;
    const QJsonObject object = objectOf(bare.toJson());
    EXPECT_FALSE(object.contains("protectedFolders"));
    EXPECT_FALSE(object.contains("details"));
    EXPECT_EQ(object.value("sizes").toArray(), QJsonArray());
    EXPECT_EQ(StorageBreakdownMeasurement::fromJson(bare.toJson()), bare);
}

TEST(StorageBreakdownMeasurement, WritesTheStoredFormsKeysAndTypes)
{
    const QJsonObject object = objectOf(sample().toJson());
    EXPECT_EQ(object.value("sizes").toArray(),
              QJsonArray({"applications", qint64(9'007'199'254'740'993), "caches", 0}));
    // 2026-02-03 04:05:06.789 UTC in seconds since 2001-01-01 00:00:00 UTC.
    EXPECT_DOUBLE_EQ(object.value("measuredAt").toDouble(), 791'784'306.789);
    EXPECT_EQ(object.value("unreadableFolders").toInteger(), 3);
    EXPECT_EQ(object.value("protectedFolders").toInteger(), 2);
    const QJsonArray details = object.value("details").toArray();
    // Details are a flat array like sizes: two categories give four entries, names at 0 and 2,
    // records at 1 and 3. Hence index 1 for the downloads record here and further down.
    ASSERT_EQ(details.size(), 4);
    EXPECT_EQ(details.at(0).toString(), "downloads");
    const QJsonObject item = details.at(1).toObject().value("largestFiles").toArray().at(0).toObject();
    EXPECT_EQ(item, QJsonObject({{"path", "/home/ann/Downloads/a \"b\".zip"}, {"bytes", 500}, {"isDirectory", false}}));
}

TEST(StorageBreakdownMeasurement, DecodesOptionalKeysAsAbsentAndKeepsUnknownOnes)
{
    // Media stands twice in sizes and the later pair wins, so 12 is expected, not 10 or 22. A null
    // count reads like a missing one. The date is half a second after the start of 2001.
    const QByteArray stored =
        R"({"unknown":1,"measuredAt":0.5,"unreadableFolders":4,"sizes":["media",10,"media",12],"protectedFolders":null})";
    const auto m = decodedText(stored);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->sizes, (std::map<StorageCategory, qint64>{{StorageCategory::media, 12}}));
    EXPECT_EQ(m->measuredAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(m->unreadableFolders, 4);
    EXPECT_FALSE(m->protectedFolders);
    EXPECT_FALSE(m->details);
    EXPECT_EQ(m->toJson().value("unknown"), QJsonValue(1)) << "a newer version's field is written back";
}

// Fields a newer version added inside the records (the measurement, a
// category's detail, an item) stay with them through a read and a write.
TEST(StorageBreakdownMeasurement, KeepsFieldsANewerVersionAddedToItsRecords)
{
    QJsonObject object = sample().toJson();
    object.insert("volume", "data");
    // toObject and toArray return copies, so a change deep inside reaches the whole only when each
    // level is put back: item, files, downloads, details, object.
    QJsonArray details = object.value("details").toArray();
    QJsonObject downloads = details.at(1).toObject();
    downloads.insert("note", QJsonArray{1, 2});
    QJsonArray files = downloads.value("largestFiles").toArray();
    QJsonObject item = files.at(0).toObject();
    item.insert("kind", "archive");
    files.replace(0, item);
    downloads.insert("largestFiles", files);
    details.replace(1, downloads);
    object.insert("details", details);

    const auto decoded = StorageBreakdownMeasurement::fromJson(object);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->details->at(StorageCategory::downloads).largestFiles.at(0).id_,
              FilePath("/home/ann/Downloads/a \"b\".zip"));
    EXPECT_EQ(decoded->toJson(), object);
}

TEST(StorageBreakdownMeasurement, AnythingMalformedMakesTheWholeValueUndecodable)
{
    const QJsonObject good = objectOf(sample().toJson());
    // Both helpers change one key in a copy of the good form, so a case can fail only because of
    // that key.
    const auto with = [&](const char* key, const QJsonValue& value) {
        QJsonObject changed = good;
        changed.insert(key, value);
        return jsonOf(changed);
    };
    const auto without = [&](const char* key) {
        QJsonObject changed = good;
        changed.remove(key);
        return jsonOf(changed);
    };
    QJsonArray details = good.value("details").toArray();
    QJsonObject brokenDetail = details.at(1).toObject();
    brokenDetail.remove("largestChildren");
    details.replace(1, brokenDetail);
    QJsonObject badItem = good.value("details").toArray().at(1).toObject();
    badItem.insert("largestFiles", QJsonArray({QJsonObject({{"path", "/x"}, {"bytes", 1.5}, {"isDirectory", false}})}));
    QJsonArray badItemDetails = good.value("details").toArray();
    badItemDetails.replace(1, badItem);

    // Among the cases are a name without its number, a name in the wrong letter case, numbers
    // given as text and fractions where whole numbers belong. The text "2" for protectedFolders
    // fails although null is accepted: optional means absent, not of another type.
    const QList<QByteArray> cases{
        without("unreadableFolders"),
        without("sizes"),
        without("measuredAt"),
        with("sizes", QJsonObject({{"media", 1}})),
        with("sizes", QJsonArray({"media"})),
        with("sizes", QJsonArray({"Media", 1})),
        with("sizes", QJsonArray({"media", "1"})),
        with("sizes", QJsonArray({"media", 1.5})),
        with("sizes", QJsonArray({1, 1})),
        with("unreadableFolders", 2.25),
        with("protectedFolders", "2"),
        with("measuredAt", "yesterday"),
        with("details", details),
        with("details", badItemDetails),
        with("details", QJsonObject()),
        "not json",
        "[]",
    };
    for (const QByteArray& json : cases)
        EXPECT_FALSE(decodedText(json)) << json.toStdString();
}

// An item whose name is not valid UTF-8 is stored so that it names the same
// file (it was left out before).
TEST(StorageBreakdownMeasurement, KeepsItemsWhosePathIsNotText)
{
    StorageBreakdownMeasurement m = sample();
    // The bytes ff and fe never occur in UTF-8, so this path has no plain text form. Its 400 bytes
    // rank after the sample's 500, which keeps the list in order.
    m.details->at(StorageCategory::downloads).largestFiles.append({FilePath("/home/ann/\xff\xfe.bin"), 400, false});
    const auto decoded = StorageBreakdownMeasurement::fromJson(m.toJson());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, m);
}

// A stored top list longer than a measurement makes is read as its first
// (largest) items only, whatever it holds further on.
TEST(StorageBreakdownMeasurement, StoredTopListsAreReadAsFarAsTheyAreKept)
{
    QJsonObject object = sample().toJson();
    QJsonArray files;
    // Sizes fall by one per item, so the list is already ranked. The string added at its end would
    // make decoding fail if it were ever read.
    for (int i = 0; i < 50'000; ++i)
        files.append(QJsonObject{
            {"path", QStringLiteral("/home/ann/f%1").arg(i)}, {"bytes", 100'000 - i}, {"isDirectory", false}});
    files.append(QStringLiteral("not an item"));
    QJsonArray details = object.value("details").toArray();
    QJsonObject downloads = details.at(1).toObject();
    downloads.insert("largestFiles", files);
    downloads.insert("largestChildren", QJsonArray::fromStringList({"", "", "", "", "", "", "", "", "", "", "bad"}));
    details.replace(1, downloads);
    object.insert("details", details);

    // Ten children that are not items: the list is read and fails.
    EXPECT_FALSE(StorageBreakdownMeasurement::fromJson(object));

    downloads.insert("largestChildren", QJsonArray());
    details.replace(1, downloads);
    object.insert("details", details);
    const auto decoded = StorageBreakdownMeasurement::fromJson(object);
    ASSERT_TRUE(decoded);
    const QList<MeasuredItem>& kept = decoded->details->at(StorageCategory::downloads).largestFiles;
    // Checked first because first and last need a list that is not empty. Items f0 to f9 make ten.
    ASSERT_EQ(kept.size(), StorageCategoryDetail::maximumItems);
    EXPECT_EQ(kept.first().id_, FilePath("/home/ann/f0"));
    EXPECT_EQ(kept.last().id_, FilePath("/home/ann/f9"));
}
