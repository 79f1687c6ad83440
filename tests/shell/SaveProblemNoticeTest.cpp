/*
 * Checks how a failed save of the settings is told to the user, from the wording up to its place
 * in the main window. Tests report a problem, or std::nullopt for a save that landed, to a
 * PreferencesSaveState, and the notice watching that state shows or hides itself. Dismissing it
 * silences the current run of failures, and a landed save ends that run. The window test sends the
 * same reports through the preferences an AppEnvironment is built on, and also covers the notice
 * for settings that could not be read.
 */
#include "DesignTestSupport.h"
#include "TestEnvironment.h"
#include "design/KVNavBar.h"
#include "design/KVNotice.h"
#include "shell/AppRootView.h"
#include "settings/ReadProblemNotice.h"
#include "settings/SaveProblemNotice.h"
#include "settings/SaveProblemTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>

namespace {

using Problem = PreferencesSaveState::Problem;

const FilePath home("/home/ann");
// Lies below home, so the texts can shorten it to a path starting with "~".
const FilePath folder("/home/ann/.config/solvantrek");

// In-memory preferences whose saves the test says went wrong.
class FailingPreferences : public MemoryPreferences {
public:
    // Points into this object, so the preferences have to outlive every environment and view built
    // on them.
    PreferencesSaveState* saveState() override { return &state; }
    PreferencesSaveState state;
};

class SaveProblemNoticeTest : public DesignTest {};

} // namespace

TEST(SaveProblemTexts, SayTheReasonPlainlyWithTheFolder)
{
    const struct {
        // An errno value. EACCES and EPERM are separate rows that must give the same sentence.
        int errorNumber;
        bool link;
        const char* title;
    } cases[] = {
        {ENOSPC, false, "Kuvro can't save your settings: the disk is full."},
        {EDQUOT, false, "Kuvro can't save your settings: your disk quota is used up."},
        {EROFS, false, "Kuvro can't save your settings: the disk is read-only."},
        {EACCES, false, "Kuvro can't save your settings: it isn't allowed to write to their folder."},
        {EPERM, false, "Kuvro can't save your settings: it isn't allowed to write to their folder."},
        {EIO, false, "Kuvro can't save your settings: the disk reported an error."},
        {ELOOP, true, "Kuvro can't save your settings: their file is a link that leads nowhere Kuvro can write."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveProblemTexts::title(Problem{c.errorNumber, c.link, folder}), QString::fromUtf8(c.title));
    }
    const QStringList lines = SaveProblemTexts::lines(Problem{ENOSPC, false, folder}, home);
    // Stops the test here if a line is missing, as the indexing below would go out of range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Folder: ~/.config/solvantrek"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("next change")));
}

// Told once: shown when saving starts to fail, not again for the retries of
// the same problem after the user dismissed it, and again when a later save
// fails after one landed.
TEST_F(SaveProblemNoticeTest, ShowsAProblemOnceUntilItEndsOrIsDismissed)
{
    // Declared before the window, so it is destroyed after the window and the notice that refers
    // to it.
    PreferencesSaveState state;
    QWidget window;
    auto* shown = new SaveProblemNotice(state, home, &window);
    (new QVBoxLayout(&window))->addWidget(shown);
    SaveProblemNotice& notice = *shown;
    // A widget counts as visible only while its window is shown. Without this step the notice
    // would seem hidden whatever the state said, and the later checks for a visible one would
    // fail.
    DesignTestSupport::render(&window, QSize(900, 200));
    EXPECT_FALSE(notice.isVisible());

    state.report(Problem{ENOSPC, false, folder});
    // No event is handled in between: the notice has to follow a report at once.
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.notice()->titleLabel()->text(),
              QStringLiteral("Kuvro can't save your settings: the disk is full."));
    EXPECT_EQ(notice.notice()->lineLabels().first()->text(), QStringLiteral("Folder: ~/.config/solvantrek"));

    QPushButton* dismiss = notice.notice()->findChild<QPushButton*>();
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(dismiss->text(), QStringLiteral("Dismiss"));
    dismiss->click();
    EXPECT_FALSE(notice.isVisible());
    state.report(Problem{ENOSPC, false, folder});
    // A different reason than the dismissed one, yet still silent: the dismissal holds until a
    // save lands, not just for one errno.
    state.report(Problem{EROFS, false, folder});
    EXPECT_FALSE(notice.isVisible()) << "the same stretch of failures";

    // A landed save shows nothing itself, but it clears the dismissal, so the EACCES report that
    // follows is told again.
    state.report(std::nullopt);
    EXPECT_FALSE(notice.isVisible());
    state.report(Problem{EACCES, false, folder});
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.notice()->titleLabel()->text().contains(QStringLiteral("isn't allowed")));
    // This time nobody dismissed the notice; the landed save alone takes it away.
    state.report(std::nullopt);
    EXPECT_FALSE(notice.isVisible());
}

// In the window: between the navigation bar and the screen, in every main
// window, for preferences that are saved somewhere.
TEST_F(SaveProblemNoticeTest, TheWindowShowsItAboveTheScreen)
{
    TestEnvironment env;
    AppEnvironment& plain = env.build();
    AppRootView withoutSaves(plain);
    // Without a save state to watch, the notice isn't created at all, rather than created and
    // hidden.
    EXPECT_EQ(withoutSaves.findChild<SaveProblemNotice*>(), nullptr);

    FailingPreferences preferences;
    AppEnvironment environment(
        preferences,
        AppEnvironment::Injected{.diskSpaceService = env.disk, .desktop = DesktopActions(), .clock = &env.clock});
    AppRootView view(environment);
    auto* notice = view.findChild<SaveProblemNotice*>();
    ASSERT_NE(notice, nullptr);
    preferences.state.report(Problem{ENOSPC, false, folder});
    // Rendering also lays the window out, which the positions compared below depend on.
    const QImage shot = DesignTestSupport::render(&view, QSize(1100, 760));
    ASSERT_TRUE(notice->isVisible());
    const QPoint top = notice->mapTo(&view, QPoint(0, 0));
    EXPECT_GE(top.y(), view.navBar()->mapTo(&view, QPoint(0, view.navBar()->height())).y());
    // Both edges are mapped to the view's coordinates. One pixel of overlap is allowed: a notice
    // at 100 with height 40 ends at 140, and the screen may start at 139 or lower down.
    EXPECT_LE(top.y() + notice->height(), view.currentScreen()->mapTo(&view, QPoint(0, 0)).y() + 1);
    shot.save(QStringLiteral("save-problem-notice.png"));

    // What the settings file held at launch that was not read is told there too.
    auto* readNotice = view.findChild<ReadProblemNotice*>();
    ASSERT_NE(readNotice, nullptr);
    // The two notices are independent: the failed save reported above must not bring this one up.
    EXPECT_FALSE(readNotice->isVisible());
    PreferencesReadProblem problem;
    problem.reason = PreferencesReadProblem::Reason::empty;
    problem.file = folder.appending("kuvro.json");
    // Set while the window is already open, so the notice has to react to the change and not only
    // read the state when it is built.
    preferences.state.setReadProblem(problem);
    // Lays out again, now with both notices in the column, before the position is checked.
    DesignTestSupport::render(&view, QSize(1100, 760));
    EXPECT_TRUE(readNotice->isVisible());
    EXPECT_LE(readNotice->mapTo(&view, QPoint(0, readNotice->height())).y(),
              view.currentScreen()->mapTo(&view, QPoint(0, 0)).y() + 1);
}
