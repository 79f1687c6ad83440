/*
 * Exercises moving items to the Trash and the sentences shown when that fails. Most tests use
 * FakeFileManager, whose set of existing paths shrinks as items are trashed and whose planted
 * errors come back unchanged. They then compare the outcome's moved paths, Trash paths and
 * failures with what the fake noted. One test works on real files under a temporary data folder,
 * and the last one runs the background variant, which needs a running event loop to deliver its
 * outcome.
 */
#include "engine/clean/FileActions.h"

#include "FakeFileManager.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Two tests expect this sentence: the message table, and the trash run in which a planted EACCES
// has to come out as the same words.
const QString permission =
    QStringLiteral("The system didn't allow Kuvro to touch it. Check that you own it and can write to its folder.");

} // namespace

TEST(HumanMessage, ChoosesTheSentenceByDomainAndCode)
{
    // Equal to none of the fixed sentences, so a row that falls back to the description can't be
    // mistaken for a row found in the table.
    const QString description = QStringLiteral("the platform's own words");
    const QString gone = QStringLiteral("It no longer exists at that location.");
    const QString readOnly = QStringLiteral("The disk it lives on is read-only.");
    const QString full = QStringLiteral("The disk is too full to complete the move.");
    const QString busy = QStringLiteral("It is in use by another app. Quit that app and try again.");
    const QString clash = QStringLiteral("An item with the same name is already in the Trash.");
    const QString unavailable = QStringLiteral("The disk became unavailable.");
    const QString cocoa = PlatformError::cocoaDomain;
    const QString posix = PlatformError::posixDomain;
    // Domain and code choose together: 4 means a missing item in the Cocoa domain but falls back
    // to the description in the POSIX one, and 516 behaves the same way. The domain is compared
    // with its case, as the lower-case row shows.
    const struct {
        QString domain;
        int code;
        QString text;
    } cases[] = {
        {cocoa, 4, gone},
        {cocoa, 260, gone},
        {posix, ENOENT, gone},
        {cocoa, 257, permission},
        {cocoa, 513, permission},
        {posix, EACCES, permission},
        {posix, EPERM, permission},
        {cocoa, 642, readOnly},
        {posix, EROFS, readOnly},
        {cocoa, 640, full},
        {posix, ENOSPC, full},
        {cocoa, 255, busy},
        {posix, EBUSY, busy},
        {cocoa, 516, clash},
        {posix, ENOTCONN, unavailable},
        {posix, ENXIO, unavailable},
        {posix, ENODEV, unavailable},
        // Codes the table does not know, or known codes in another domain.
        {cocoa, ENOTCONN, description},
        {cocoa, ENOENT, description},
        {cocoa, 512, description},
        {posix, 516, description},
        {posix, EXDEV, description},
        {posix, 4, description},
        {QStringLiteral("SomeOtherDomain"), ENOENT, description},
        {QStringLiteral("nsposixerrordomain"), EACCES, description},
    };
    // The description is set for known codes too, so these rows also show that a fixed sentence
    // wins over the platform's text.
    for (const auto& c : cases) {
        PlatformError error;
        error.domain = c.domain;
        error.code = c.code;
        error.description = description;
        EXPECT_EQ(FileActions::humanMessage(error), c.text) << c.domain.toStdString() << " " << c.code;
    }
}

TEST(TrashItems, ReportsEachPathAsGivenInOrder)
{
    FakeFileManager files;
    // Spelled with a ".." step. The outcome is expected to list this spelling, while the file
    // manager is expected to trash /home/ada/Movies/clip.mov.
    const FilePath kept("/home/ada/Downloads/../Movies/clip.mov");
    files.existing = {FilePath("/home/ada/Movies/clip.mov"), FilePath("/home/ada/a.iso"),
                      FilePath("/home/ada/locked.iso")};
    // This file exists but its move fails, whereas gone.iso is missing from the set, so the two
    // failures arise at different steps.
    files.trashErrors.insert(FilePath("/home/ada/locked.iso"), PlatformError::posix(EACCES));

    // The second a.iso fails because the first one moved: the fake drops a path from its set once
    // it is trashed. Five inputs thus give two moves and three failures.
    const FileActions::TrashOutcome outcome =
        FileActions::trashItems({kept, FilePath("/home/ada/gone.iso"), FilePath("/home/ada/locked.iso"),
                                 FilePath("/home/ada/a.iso"), FilePath("/home/ada/a.iso")},
                                files);

    EXPECT_EQ(outcome.moved, (QList<FilePath>{kept, FilePath("/home/ada/a.iso")}));
    // Runs parallel to the moved list: the Trash path at an index belongs to the moved item at
    // that index.
    EXPECT_EQ(outcome.trashedURLs,
              (QList<FilePath>{FilePath("/trash/files/clip.mov"), FilePath("/trash/files/a.iso")}));
    const QList<FileActions::TrashOutcome::Failure> failures{
        {FilePath("/home/ada/gone.iso"), FileActions::missingItemMessage},
        {FilePath("/home/ada/locked.iso"), permission},
        {FilePath("/home/ada/a.iso"), FileActions::missingItemMessage},
    };
    EXPECT_EQ(outcome.failures, failures);
    EXPECT_EQ(files.trashed, (QList<FilePath>{FilePath("/home/ada/Movies/clip.mov"), FilePath("/home/ada/a.iso")}));
}

TEST(TrashItems, AnEmptyListChangesNothing)
{
    FakeFileManager files;
    EXPECT_EQ(FileActions::trashItems({}, files), FileActions::TrashOutcome{});
    // Not even an existence check is made for an empty list.
    EXPECT_TRUE(files.asked.isEmpty());
}

TEST(TrashItems, MovesRealFilesIntoTheTrashButNotDanglingLinks)
{
    TempDir temp;
    // Has to be in place before the move: the Trash is looked up under this folder, and without it
    // the test would fill the user's own Trash.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", temp.file("data"));
    const QByteArray file = temp.makeFile("Downloads/setup.dmg", 3);
    // The link itself exists but its target doesn't, so it is expected to be reported as missing
    // and left out of the moved list.
    ASSERT_EQ(::symlink("/nowhere", temp.file("Downloads/dangling").constData()), 0);

    const auto outcome = FileActions::trashItems({FilePath(file), FilePath(temp.file("Downloads/dangling"))});

    EXPECT_EQ(outcome.moved, QList<FilePath>{FilePath(file)});
    EXPECT_EQ(outcome.trashedURLs, QList<FilePath>{FilePath(temp.file("data/Trash/files/setup.dmg"))});
    // Stops the test here if the count is wrong, since the next line reads the first failure.
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].message, FileActions::missingItemMessage);
}

TEST(MoveToTrash, HandsTheOutcomeToTheMainThread)
{
    FakeFileManager files;
    files.existing = {FilePath("/a/one")};
    QObject receiver;
    std::optional<FileActions::TrashOutcome> received;
    QThread* receivedOn = nullptr;

    // The task is kept in a variable so that it lives through the wait below, and the callback
    // writes into this test's locals.
    BackgroundTask task = FileActions::moveToTrash(
        {FilePath("/a/one"), FilePath("/a/two")}, &receiver,
        [&](FileActions::TrashOutcome outcome) {
            received = std::move(outcome);
            receivedOn = QThread::currentThread();
        },
        files);
    // The outcome arrives through this thread's event loop, so the loop has to process events
    // rather than sleep. The limit of 60 seconds turns a lost callback into a failure instead of a
    // hang.
    const QDeadlineTimer deadline(60000);
    while (!received && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(receivedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(received->moved, QList<FilePath>{FilePath("/a/one")});
    // The single failure is /a/two, which the fake doesn't hold.
    EXPECT_EQ(received->failures.size(), 1);
}
