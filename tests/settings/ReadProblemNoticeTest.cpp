// What the window says when the settings file held at launch something that
// was not read, and where: every main window and the settings window, told
// once; and a save problem told in the settings window too.
#include "DesignTestSupport.h"

#include "design/KVNotice.h"
#include "engine/stores/AppSettings.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"
#include "platform/PreferencesSaveState.h"
#include "settings/AppConfiguration.h"
#include "settings/ReadProblemNotice.h"
#include "settings/ReadProblemTexts.h"
#include "settings/SaveProblemNotice.h"
#include "settings/SettingsView.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

using Reason = PreferencesReadProblem::Reason;

// Passed to the texts so that paths below it are shortened: /home/ann/.config becomes ~/.config in
// the expected lines.
const FilePath home("/home/ann");
const FilePath file("/home/ann/.config/solvantrek/kuvro.json");
const FilePath kept("/home/ann/.config/solvantrek/kuvro.json.unreadable-2026-12-18-031500");

// Fills in what the cases share. Fields that matter for one reason only, such as unreadKeys,
// errorNumber or entryType, keep their defaults until the caller sets them.
PreferencesReadProblem problem(Reason reason)
{
    PreferencesReadProblem read;
    read.reason = reason;
    read.file = file;
    read.keptAs = kept;
    return read;
}

// In-memory preferences whose file the test says was not read whole.
class ReadPreferences : public MemoryPreferences {
public:
    // Hands out a state that the test can change directly, so problems can be raised without a
    // real file. The pointer is good only as long as these preferences live.
    PreferencesSaveState* saveState() override { return &state; }
    PreferencesSaveState state;
};

// The title comes first and the lines follow in display order; the tests rely on first() being the
// title.
QStringList textsOf(const KVNotice* notice)
{
    QStringList texts{notice->titleLabel()->text()};
    for (const QLabel* line : notice->lineLabels())
        texts << line->text();
    return texts;
}

class ReadProblemNoticeTest : public DesignTest {};

} // namespace

TEST(ReadProblemTexts, SayWhatWasNotReadThatItIsAtItsDefaultsAndWhereTheFileIsKept)
{
    PreferencesReadProblem partly = problem(Reason::partlyRead);
    // One key the program knows and one it doesn't: the first is told in plain words as "your
    // exclusions", the second is quoted as it stands in the file.
    partly.unreadKeys = {ExclusionStore::key, QStringLiteral("com.example.newer")};
    // Adds a line of its own, which makes four: the keys, the cut, the defaults and where the file
    // is kept.
    partly.cut = true;
    EXPECT_EQ(ReadProblemTexts::title(partly), QStringLiteral("Kuvro couldn't read all of your settings."));
    EXPECT_EQ(ReadProblemTexts::lines(partly, home),
              (QStringList{
                  QStringLiteral("Not read: your exclusions and \u201ccom.example.newer\u201d."),
                  QStringLiteral("The file ends part-way: whatever was stored after the settings read is missing."),
                  QStringLiteral("Those settings are at their defaults; the others are in effect."),
                  QStringLiteral("The file as it was is kept as "
                                 "~/.config/solvantrek/kuvro.json.unreadable-2026-12-18-031500."),
              }));

    PreferencesReadProblem repaired = problem(Reason::partlyRead);
    // A repaired value is still in effect, so the line about defaults is left out and two remain:
    // what was repaired and where the file is kept.
    repaired.repairedKeys = {AppSettings::enabledCategoriesKey};
    EXPECT_EQ(ReadProblemTexts::lines(repaired, home).first(),
              QStringLiteral("Read with \u201c\uFFFD\u201d in place of text that isn't valid UTF-8: the cleanup checks "
                             "that are on."));
    EXPECT_EQ(ReadProblemTexts::lines(repaired, home).size(), 2) << "nothing is at its defaults";

    // errorNumber is set just for cannotBeRead and entryType just for notAFile; the other reasons
    // need neither and pass 0.
    const struct {
        Reason reason;
        int errorNumber;
        unsigned entryType;
        const char* line;
    } cases[] = {
        {Reason::cannotBeRead, EACCES, 0, "Kuvro isn't allowed to read it."},
        {Reason::notAFile, 0, S_IFIFO, "It is a pipe, not a file."},
        {Reason::notAFile, 0, S_IFLNK, "It is a link to something that isn't a file."},
        {Reason::tooLarge, 0, 0, "It is larger than 16.8 MB, more than settings ever take."},
        {Reason::empty, 0, 0, "It is empty."},
        {Reason::notSettings, 0, 0, "It doesn't hold settings in a form Kuvro reads."},
    };
    // When the whole file is unusable there are three lines: the reason, that the settings are at
    // their defaults, and where the file is kept.
    for (const auto& c : cases) {
        PreferencesReadProblem whole = problem(c.reason);
        whole.errorNumber = c.errorNumber;
        whole.entryType = c.entryType;
        EXPECT_EQ(ReadProblemTexts::title(whole), QStringLiteral("Kuvro couldn't read your settings file."));
        const QStringList lines = ReadProblemTexts::lines(whole, home);
        ASSERT_EQ(lines.size(), 3) << c.line;
        EXPECT_EQ(lines[0], QString::fromUtf8(c.line));
        EXPECT_EQ(lines[1], QStringLiteral("Your settings are at their defaults."));
    }
    // A folder in place of the file, and no copy kept yet. The last line must then name the
    // original path and say that it will be kept at the next save, instead of naming a copy that
    // doesn't exist.
    PreferencesReadProblem notKept = problem(Reason::notAFile);
    notKept.entryType = S_IFDIR;
    notKept.keptAs.reset();
    EXPECT_EQ(ReadProblemTexts::lines(notKept, home).last(),
              QStringLiteral("The file as it was, ~/.config/solvantrek/kuvro.json, is kept beside your settings when "
                             "Kuvro next saves them."));
}

// Told once: from the launch until dismissed, and dismissed everywhere at once.
TEST_F(ReadProblemNoticeTest, ShowsWhatWasNotReadUntilDismissed)
{
    PreferencesSaveState state;
    QWidget window;
    // The window owns the notice. The state is declared before the window and so outlives both,
    // which the notice needs as it follows the state's changes.
    auto* notice = new ReadProblemNotice(state, home, &window);
    DesignTestSupport::render(&window, QSize(900, 260));
    EXPECT_FALSE(notice->isVisible());

    PreferencesReadProblem partly = problem(Reason::partlyRead);
    // A key can hold any text from the file. A QLabel left to detect the format itself would take
    // this one for markup and drop the tags, so the lines must be set to plain text.
    partly.unreadKeys = {QStringLiteral("<b>odd</b>")};
    state.setReadProblem(partly);
    EXPECT_TRUE(notice->isVisible());
    const QStringList texts = textsOf(notice->notice());
    EXPECT_EQ(texts.first(), QStringLiteral("Kuvro couldn't read all of your settings."));
    EXPECT_TRUE(texts.contains(QStringLiteral("Not read: \u201c<b>odd</b>\u201d."))) << "as plain text";
    for (const QLabel* label : notice->notice()->lineLabels())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);

    QPushButton* dismiss = notice->notice()->findChild<QPushButton*>();
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(dismiss->text(), QStringLiteral("Dismiss"));
    dismiss->click();
    EXPECT_FALSE(notice->isVisible());
    // The dismissal is recorded in the shared state and not just in this widget; that is how
    // notices in other windows learn of it.
    EXPECT_FALSE(state.isReadProblemShown());
}

// The settings window tells the same, and a save problem too: the user who
// changed a setting there learns it did not reach the disk.
TEST_F(ReadProblemNoticeTest, TheSettingsWindowTellsBothProblems)
{
    // The preferences come first and the view last, so destruction runs the other way and the view
    // goes before the stores it refers to.
    ReadPreferences preferences;
    AppSettings settings(preferences);
    ExclusionStore exclusions(preferences);
    CleanupHistoryStore history(preferences);
    ManualClock clock;
    // The view isn't handed the save state itself; it has to reach it through the preferences
    // behind the stores, which is what ReadPreferences is there for.
    SettingsView view(settings, exclusions, history, AppConfiguration(), clock, home);
    auto* readNotice = view.findChild<ReadProblemNotice*>();
    auto* saveNotice = view.findChild<SaveProblemNotice*>();
    ASSERT_NE(readNotice, nullptr);
    ASSERT_NE(saveNotice, nullptr);
    // Rendered before the checks because isVisible() is false for any child of a window that was
    // never shown, and the two expectations would then pass for the wrong reason.
    DesignTestSupport::render(&view, QSize(SettingsView::preferredWidth, SettingsView::preferredHeight));
    EXPECT_FALSE(readNotice->isVisible());
    EXPECT_FALSE(saveNotice->isVisible());

    // Both problems are raised together, so the test also shows that one notice doesn't push the
    // other out. ENOSPC is what becomes "the disk is full" in the title.
    preferences.state.setReadProblem(problem(Reason::empty));
    preferences.state.report(PreferencesSaveState::Problem{ENOSPC, false, file.parent()});
    const QImage shot =
        DesignTestSupport::render(&view, QSize(SettingsView::preferredWidth, SettingsView::preferredHeight));
    EXPECT_TRUE(readNotice->isVisible());
    EXPECT_TRUE(saveNotice->isVisible());
    EXPECT_EQ(saveNotice->notice()->titleLabel()->text(),
              QStringLiteral("Kuvro can't save your settings: the disk is full."));
    // Written to the working directory as a picture to look at; no expectation depends on it.
    shot.save(QStringLiteral("settings-read-and-save-problems.png"));
}
