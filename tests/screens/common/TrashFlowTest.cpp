// The request, confirmation and notice states of the two screens' moves to
// the Trash.
#include "screens/apps/AppsUninstallFlow.h"
#include "screens/largefiles/LargeFilesTrashFlow.h"
#include "screens/common/TrashNotices.h"

#include <gtest/gtest.h>

namespace {

using Outcome = FileActions::TrashOutcome;

// Two flow objects are driven by hand through request, confirm or cancel, and finish, with the
// result of each move made up by the test. A request stays pending until confirm hands it out or
// cancel drops it. What finish receives becomes a success notice and a list of failures, which
// stand until they are dismissed or the next finish replaces them. The wording is checked apart
// from that state, through static functions that shorten paths against the home folder below.
const FilePath home("/home/ann");

LargeFile file(const char* path, qint64 size)
{
    return LargeFile(FilePath(path), std::nullopt, size, std::nullopt, LargeFileKind::other);
}

TEST(LargeFilesTrashFlowTest, EveryRequestIsNewAndCancelMovesNothing)
{
    LargeFilesTrashFlow flow;
    const QList<LargeFile> one = {file("/home/ann/a", 1)};
    flow.request(one);
    ASSERT_TRUE(flow.pending());
    // A copy, so that it keeps the first request's id after the second request has taken its place
    // in the flow.
    const LargeFilesTrashRequest first = *flow.pending();
    flow.request(one);
    EXPECT_NE(flow.pending()->id, first.id);
    // The two requests carry equal file lists, so only something beyond the files, such as the id,
    // can make them unequal.
    EXPECT_FALSE(*flow.pending() == first);
    flow.cancel();
    EXPECT_FALSE(flow.pending());
    EXPECT_FALSE(flow.isTrashing());
    // With nothing pending, confirm returns an empty optional and must not start the trashing
    // state, which is why that state is checked again after the call.
    EXPECT_FALSE(flow.confirm());
    EXPECT_FALSE(flow.isTrashing());
}

TEST(LargeFilesTrashFlowTest, PartialFailureCountsOnlyMovedFiles)
{
    LargeFilesTrashFlow flow;
    const QList<LargeFile> files = {file("/home/ann/a", 1'000'000'000), file("/home/ann/b", 2'000'000'000),
                                    file("/home/ann/c", 4'000'000'000)};
    flow.request(files);
    // Confirming hands the files to the caller and changes the state twice: the request is gone,
    // and trashing holds until finish is called.
    const std::optional<QList<LargeFile>> confirmed = flow.confirm();
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(*confirmed, files);
    EXPECT_FALSE(flow.pending());
    EXPECT_TRUE(flow.isTrashing());

    // The first group holds the moved paths and the third the failed ones with their messages. The
    // outcome carries no sizes, so they come from the file list: a and c give 1 GB + 4 GB = 5 GB,
    // and the 2 GB of b stay out.
    flow.finish(files, Outcome{{FilePath("/home/ann/a"), FilePath("/home/ann/c")},
                               {},
                               {{FilePath("/home/ann/b"), "It no longer exists at that location."}}});
    EXPECT_FALSE(flow.isTrashing());
    ASSERT_TRUE(flow.lastMoved());
    // The outer parentheses are needed because a comma inside braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ(*flow.lastMoved(), (LargeFilesTrashFlow::Moved{2, 5'000'000'000}));
    EXPECT_EQ(LargeFilesTrashFlow::movedTitle(*flow.lastMoved()), "2 files moved to the Trash");
    EXPECT_EQ(LargeFilesTrashFlow::movedLine(*flow.lastMoved()), "5 GB will be freed once you empty the Trash.");
    EXPECT_EQ(LargeFilesTrashFlow::failureTitle(flow.failures().size()), "1 file couldn't be moved");
    // A failure line starts with the last part of the path, "b", and not with the whole path.
    EXPECT_EQ(TrashNotices::failureLines(flow.failures()), QStringList{"b: It no longer exists at that location."});

    // Dismissing one notice leaves the other.
    flow.dismissMoved();
    EXPECT_FALSE(flow.lastMoved());
    EXPECT_EQ(flow.failures().size(), 1);
}

TEST(LargeFilesTrashFlowTest, EachOutcomeReplacesBothNotices)
{
    LargeFilesTrashFlow flow;
    const QList<LargeFile> files = {file("/x/a", 10), file("/x/b", 20)};
    // No request or confirm comes first: the notices follow from the two arguments of finish.
    flow.finish(files, Outcome{{FilePath("/x/a")}, {}, {}});
    EXPECT_EQ(flow.lastMoved(), (LargeFilesTrashFlow::Moved{1, 10}));
    EXPECT_TRUE(flow.failures().isEmpty());
    // Nothing moved: the earlier success notice goes.
    flow.finish(files, Outcome{{}, {}, {{FilePath("/x/a"), "m1"}, {FilePath("/x/b"), "m2"}}});
    EXPECT_FALSE(flow.lastMoved());
    EXPECT_EQ(TrashNotices::failureLines(flow.failures()), (QStringList{"a: m1", "b: m2"}));
    EXPECT_EQ(LargeFilesTrashFlow::failureTitle(2), "2 files couldn't be moved");
    // Everything moved: the earlier failure notice goes.
    flow.finish(files, Outcome{{FilePath("/x/a"), FilePath("/x/b")}, {}, {}});
    EXPECT_EQ(flow.lastMoved(), (LargeFilesTrashFlow::Moved{2, 30}));
    EXPECT_TRUE(flow.failures().isEmpty());
    // There are no failures left to dismiss, and the call must still leave the success notice
    // alone.
    flow.dismissFailures();
    EXPECT_TRUE(flow.lastMoved());
}

TEST(LargeFilesTrashFlowTest, ConfirmationTexts)
{
    EXPECT_EQ(LargeFilesTrashFlow::confirmTitle(1), "Move 1 file to the Trash?");
    EXPECT_EQ(LargeFilesTrashFlow::confirmTitle(3), "Move 3 files to the Trash?");
    // One file lies in a folder below home, one directly in home and one outside it. Their folders
    // read "~/Videos", "~" and the full "/srv", and the sizes add up to 5 + 6 + 7 = 18.
    const auto lines = LargeFilesTrashFlow::confirmLines(
        {file("/home/ann/Videos/Trip.mov", 5), file("/home/ann/z.iso", 6), file("/srv/x.bin", 7)}, home);
    ASSERT_EQ(lines.shown.size(), 3u);
    EXPECT_EQ(lines.shown[0],
              (KVTrashConfirmSheet::Line{FilePath("/home/ann/Videos/Trip.mov"), "Trip.mov", QString("~/Videos"), 5}));
    EXPECT_EQ(lines.shown[1].detail, QString("~"));
    EXPECT_EQ(lines.shown[2].detail, QString("/srv"));
    EXPECT_EQ(lines.count, 3);
    EXPECT_EQ(lines.bytes, 18);
    EXPECT_EQ(LargeFilesTrashFlow::movedLine({1, 0}), "0 B will be freed once you empty the Trash.");
}

// Every file counts in the sheet's figures, but only the lines it lists are
// made, in order; the sizes add up without wrapping.
TEST(LargeFilesTrashFlowTest, OnlyTheListedLinesAreMadeAndEveryFileCounts)
{
    QList<LargeFile> files;
    // Each size equals the file's index, so a line in the wrong place shows up in its bytes, and
    // all twenty add up to 0 + 1 + ... + 19 = 190.
    for (int i = 0; i < 20; ++i)
        files.append(file((QByteArray("/home/ann/Videos/clip-") + QByteArray::number(i) + ".mov").constData(), i));
    const auto lines = LargeFilesTrashFlow::confirmLines(files, home);
    // This holds only while the sheet's limit is 20 or less; a higher limit needs more files in
    // the loop above.
    ASSERT_EQ(lines.shown.size(), size_t(KVTrashConfirmSheet::shownLineLimit));
    for (size_t i = 0; i < lines.shown.size(); ++i) {
        EXPECT_EQ(lines.shown[i].id, files.at(qsizetype(i)).id_) << i;
        EXPECT_EQ(lines.shown[i].detail, std::optional<QString>("~/Videos")) << i;
        EXPECT_EQ(lines.shown[i].bytes, qint64(i));
    }
    EXPECT_EQ(lines.count, 20);
    EXPECT_EQ(lines.bytes, 190);

    const qint64 max = std::numeric_limits<qint64>::max();
    // A plain sum of the two sizes would overflow a signed integer, which C++ leaves undefined, so
    // the total is held at the largest value.
    EXPECT_EQ(LargeFilesTrashFlow::confirmLines({file("/home/ann/a", max), file("/home/ann/b", max)}, home).bytes, max);
}

TEST(AppsUninstallFlowTest, DetailHandsOverToTheConfirmation)
{
    InstalledApp editor;
    editor.id_ = FilePath("/Applications/Editor.app");
    editor.name = "Editor";
    AppsUninstallFlow flow;
    flow.showDetail(editor);
    EXPECT_EQ(flow.detail(), editor);
    // Asking to uninstall closes the detail in the same call, so the detail and the confirmation
    // are not both set.
    flow.requestUninstall(editor);
    EXPECT_FALSE(flow.detail());
    EXPECT_EQ(flow.pendingUninstall(), editor);
    flow.cancel();
    EXPECT_FALSE(flow.pendingUninstall());
    EXPECT_FALSE(flow.confirm());

    flow.requestUninstall(editor);
    EXPECT_EQ(flow.confirm(), editor);
    EXPECT_FALSE(flow.pendingUninstall());

    flow.finish(editor, Outcome{{editor.id_}, {}, {}});
    EXPECT_EQ(flow.lastUninstalled(), editor);
    EXPECT_TRUE(flow.failures().isEmpty());
    // A failed second outcome also takes away the success notice of the first, as in the large
    // files flow.
    flow.finish(editor, Outcome{{}, {}, {{editor.id_, "The disk is too full to complete the move."}}});
    EXPECT_FALSE(flow.lastUninstalled());
    // The label is the last part of the app's path, "Editor.app", and not its name, "Editor".
    EXPECT_EQ(TrashNotices::failureLines(flow.failures()),
              QStringList{"Editor.app: The disk is too full to complete the move."});
    flow.dismissFailures();
    EXPECT_TRUE(flow.failures().isEmpty());
}

} // namespace
