/*
 * Checks how file names are sorted into video, archive, disk image and other, and how a large file
 * takes its name and identity. Tables of cases drive the kind tests: a path goes through
 * classify(), a raw value through fromRawValue() and back, and each kind is compared with its
 * title and row setting. The last test builds LargeFile values directly, without touching the
 * disk.
 */
#include "measurement/LargeFile.h"
#include "measurement/LargeFileKind.h"

#include "CaseChecks.h"

#include <gtest/gtest.h>

TEST(LargeFileKind, ClassifiesTheExtensionsUsersMeet)
{
    struct Case {
        const char* name;
        LargeFileKind::Value kind;
    };
    // Order matters for the cases near the end: "Holiday 2.mov" comes after "Holiday.mov", so its
    // extension has already been classified once in this process and the repeated lookup must give
    // the same kind. Moving such a case to the top would lose that check.
    const Case cases[] = {
        {"Holiday.mov", LargeFileKind::video},
        {"Holiday.MOV", LargeFileKind::video},
        {"clip.mp4", LargeFileKind::video},
        {"clip.m4v", LargeFileKind::video},
        {"film.mkv", LargeFileKind::video},
        {"film.avi", LargeFileKind::video},
        {"talk.webm", LargeFileKind::video},
        {"phone.3gp", LargeFileKind::video},
        {"photos.zip", LargeFileKind::archive},
        {"backup.tar", LargeFileKind::archive},
        {"backup.tar.gz", LargeFileKind::archive},
        {"backup.tgz", LargeFileKind::archive},
        {"dump.gz", LargeFileKind::archive},
        {"dump.bz2", LargeFileKind::archive},
        {"dump.tar.bz2", LargeFileKind::archive},
        {"dump.xz", LargeFileKind::archive},
        {"dump.tar.zst", LargeFileKind::archive},
        {"bundle.7z", LargeFileKind::archive},
        {"bundle.rar", LargeFileKind::archive},
        {"Installer.pkg", LargeFileKind::archive},
        {"tool.deb", LargeFileKind::archive},
        {"Installer.dmg", LargeFileKind::diskImage},
        {"debian.iso", LargeFileKind::diskImage},
        {"card.img", LargeFileKind::diskImage},
        {"vm.qcow2", LargeFileKind::diskImage},
        {"vm.vmdk", LargeFileKind::diskImage},
        {"Scratch.sparseimage", LargeFileKind::diskImage},
        {"Scratch.SparseImage", LargeFileKind::diskImage},
        // A type met before: the same kind, remembered.
        {"Holiday 2.mov", LargeFileKind::video},
        {"photos 2.zip", LargeFileKind::archive},
        {"Report 2.docx", LargeFileKind::other},
        // Documents built on zip are documents, not archives.
        {"Report.docx", LargeFileKind::other},
        {"Novel.epub", LargeFileKind::other},
        {"song.mp3", LargeFileKind::other},
        {"scan.pdf", LargeFileKind::other},
        {"data.bin", LargeFileKind::other},
        {"no-extension", LargeFileKind::other},
        {"weird.qqqzzz", LargeFileKind::other},
        {".hidden", LargeFileKind::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LargeFileKind::classify(FilePath(QByteArray("/home/u/Downloads/") + c.name)), LargeFileKind(c.kind));
    }
}

TEST(LargeFileKind, RawValuesRoundTripAndNothingElseIsAccepted)
{
    CaseChecks::expectEveryCaseRoundTrips<LargeFileKind>();
    // Near misses must be refused, not mapped to the closest kind: "Video" differs from "video"
    // only in case, "disk-image" from "diskImage" in its separator, and "others" from "other" by
    // one letter.
    for (const char* raw : {"Video", "disk-image", "", "others"})
        EXPECT_FALSE(LargeFileKind::fromRawValue(QString::fromLatin1(raw)).has_value()) << raw;
}

TEST(LargeFileKind, TheChipTitleOfEachKindAndWhetherRowsNameIt)
{
    const struct {
        LargeFileKind kind;
        const char* rawValue;
        const char* title;
        bool showsInRowSubtitle;
    } cases[] = {
        {LargeFileKind::video, "video", "Videos", true},
        {LargeFileKind::archive, "archive", "Archives", true},
        {LargeFileKind::diskImage, "diskImage", "Disk Images", true},
        {LargeFileKind::other, "other", "Other", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind.rawValue(), c.rawValue);
        EXPECT_EQ(c.kind.title(), c.title) << c.kind;
        EXPECT_EQ(c.kind.showsInRowSubtitle(), c.showsInRowSubtitle) << c.kind;
    }
}

TEST(LargeFile, IsNamedAfterItsPathUnlessGivenAName)
{
    // The byte 0xff can never occur in valid UTF-8, so this path has no exact text form. The
    // expected name therefore comes from fileName(), which makes the check hold however that byte
    // is shown.
    const LargeFile unnamed(FilePath("/home/u/Movies/Trip \xff.mov"), std::nullopt, 100, std::nullopt,
                            LargeFileKind::video);
    EXPECT_EQ(unnamed.name, FilePath("/home/u/Movies/Trip \xff.mov").fileName());
    const LargeFile named(FilePath("/home/u/Movies/a.mov"), QStringLiteral("Shown"), 100, std::nullopt,
                          LargeFileKind::video);
    EXPECT_EQ(named.name, QStringLiteral("Shown"));
    // Equality takes the size into account, but the id does not: 100 and 200 bytes at one path are
    // different values with the same id.
    LargeFile resized = named;
    resized.sizeBytes = 200;
    EXPECT_NE(resized, named);
    EXPECT_EQ(resized.id(), named.id());
}
