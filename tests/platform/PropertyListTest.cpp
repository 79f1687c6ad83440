/*
 * Checks that property lists in XML and binary form are read into the same Qt values, and that
 * input which is broken, nested too deeply, too large or not a regular file gives no value. Most
 * documents come from the fixtures folder; the nested ones are built in memory and the odd file
 * types in a temporary directory. readDictionary is stricter than readFile, as it also refuses a
 * document whose top level is not a dictionary.
 */
#include "platform/PropertyList.h"
#include "TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// KUVRO_FIXTURES_DIR must be a string literal, because the compiler joins it to the text that
// follows.
FilePath fixture(const char* name)
{
    return FilePath(QByteArray(KUVRO_FIXTURES_DIR "/plist/") + name);
}

// Opens the given number of arrays, one in the other, then closes them all: depth 2 gives
// <array><array></array></array> inside the plist element.
QByteArray nestedArrays(int depth)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)" + QByteArray("<array>").repeated(depth)
           + QByteArray("</array>").repeated(depth) + "</plist>";
}

} // namespace

TEST(PropertyList, ReadsXmlAndBinaryFormsToTheSameValues)
{
    for (const char* name : {"xml-info.plist", "binary-info.plist"}) {
        SCOPED_TRACE(name);
        const std::optional<QVariantMap> info = PropertyList::readDictionary(fixture(name));
        // The map is dereferenced below, so the test has to stop here if there is none.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->value("CFBundleIdentifier"), QVariant(QStringLiteral("com.example.Sketchpad")));
        EXPECT_EQ(info->value("CFBundleShortVersionString"), QVariant(QStringLiteral("2.4.1")));
        EXPECT_EQ(info->value("Title").toString(), QStringLiteral("Café — été"));
        EXPECT_EQ(info->value("BuildNumber"), QVariant(qint64(-7)));
        EXPECT_EQ(info->value("Scale"), QVariant(1.5));
        EXPECT_EQ(info->value("NSHighResolutionCapable"), QVariant(true));
        EXPECT_EQ(info->value("BuiltAt").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC));
        // The length is given because the first byte is zero and would otherwise end the string at
        // once.
        EXPECT_EQ(info->value("Icon").toByteArray(), QByteArray("\x00\x01\xfe\xff", 4));
        const QVariantList types = info->value("CFBundleDocumentTypes").toList();
        ASSERT_EQ(types.size(), 1);
        EXPECT_EQ(types[0].toMap().value("CFBundleTypeExtensions").toStringList(), QStringList({"sketchpad", "skp"}));
    }
}

TEST(PropertyList, RefusesDocumentsThatAreBrokenOrOfAnotherShape)
{
    struct Case {
        const char* file;
        // Whether readFile accepts the document. readDictionary has to refuse every one of them,
        // even the array that parses.
        bool parses;
    };
    const Case cases[] = {
        {"corrupt.plist", false},
        {"truncated-binary.plist", false},
        {"reference-cycle.plist", false},
        // 40 levels of arrays holding the next level twice: 2^40 values if expanded.
        {"reference-bomb.plist", false},
        {"top-level-array.plist", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PropertyList::readFile(fixture(c.file)).has_value(), c.parses);
        EXPECT_FALSE(PropertyList::readDictionary(fixture(c.file)).has_value());
    }
    EXPECT_EQ(PropertyList::readFile(fixture("top-level-array.plist"))->toStringList(),
              QStringList({"CFBundleIdentifier", "com.example.Sketchpad"}));
}

TEST(PropertyList, RefusesNestingBeyondTheLimit)
{
    // The limit itself is still allowed and one level more is not. The plist element around the
    // arrays does not count as a level.
    EXPECT_TRUE(PropertyList::parse(nestedArrays(PropertyList::maximumDepth)).has_value());
    EXPECT_FALSE(PropertyList::parse(nestedArrays(PropertyList::maximumDepth + 1)).has_value());
    // Empty input is refused, not taken for an empty document.
    EXPECT_FALSE(PropertyList::parse(QByteArray()).has_value());
}

TEST(PropertyList, TagsInsideCommentsCdataAndInstructionsDoNotHideNesting)
{
    // Closing tags in markup that holds no tags, placed before arrays nested
    // beyond the limit (50,000 deep in the first: enough to exhaust the stack
    // of a conversion without a depth limit).
    for (const char* file : {"deep-behind-comment.plist", "deep-behind-cdata.plist", "deep-behind-instruction.plist"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(PropertyList::readFile(fixture(file)).has_value());
    }
    // Tag-like text in a comment and a CDATA string is text, nothing more.
    const std::optional<QVariantMap> text = PropertyList::readDictionary(fixture("markup-in-text.plist"));
    ASSERT_TRUE(text.has_value());
    // The text comes back with its angle brackets, so counting the nesting neither changed it nor
    // took it for real tags.
    EXPECT_EQ(text->value("Note").toString(), QStringLiteral("<array><dict></dict>"));
    ASSERT_EQ(text->value("List").toList().size(), 2);
    // A closing tag with nothing open is refused before parsing.
    EXPECT_FALSE(PropertyList::parse("<plist></array><array></array></plist>").has_value());
}

TEST(PropertyList, ReadsOnlyRegularFilesWithoutBlocking)
{
    TempDir dir;
    const QByteArray fifo = dir.file("Fifo.app/Contents/Info.plist");
    // mkfifo does not create parent folders, so Contents has to exist first.
    dir.makeDir("Fifo.app/Contents");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    // Nobody writes to the FIFO: a blocking open or read would never return.
    EXPECT_FALSE(PropertyList::readDictionary(FilePath(fifo)).has_value());

    // On Linux a folder can be opened for reading, so a successful open alone does not prove that
    // there is a file to read.
    const QByteArray folder = dir.makeDir("Folder.app/Contents/Info.plist");
    EXPECT_FALSE(PropertyList::readDictionary(FilePath(folder)).has_value());
    EXPECT_FALSE(PropertyList::readDictionary(FilePath(dir.file("Missing.app/Contents/Info.plist"))).has_value());
}

TEST(PropertyList, RefusesFilesLargerThanTheCap)
{
    TempDir dir;
    // One byte over the default cap is the smallest size that must be refused.
    const QByteArray huge = dir.makeFile("Huge.app/Contents/Info.plist", PropertyList::maximumFileBytes + 1);
    EXPECT_FALSE(PropertyList::readFile(FilePath(huge)).has_value());

    QFile source(fixture("xml-info.plist").toString());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const qint64 size = source.size();
    // The cap is inclusive: a file of exactly that many bytes is read, and with a cap one byte
    // lower the same file is refused.
    EXPECT_TRUE(PropertyList::readFile(fixture("xml-info.plist"), size).has_value());
    EXPECT_FALSE(PropertyList::readFile(fixture("xml-info.plist"), size - 1).has_value());
}
