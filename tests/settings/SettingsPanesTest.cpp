/*
 * Drives the settings panes directly, without the settings window. A test fills in-memory
 * preferences or a configuration, builds the stores and a pane over them, acts by clicks, keys or
 * store calls, and compares what the pane shows with what was stored. Changes are followed both
 * ways, from control to store and from store to control. Panes are rendered first where
 * visibility, focus or geometry matters. Clocks are set by hand and opened links are only
 * recorded, so neither the date nor a browser plays a part. The closing tests open Qt's real file
 * dialog, which the exclusions tests replace with a callback.
 */
#include "DesignTestSupport.h"

#include "settings/AboutSettingsPane.h"
#include "settings/CleanupSettingsPane.h"
#include "settings/ExclusionRuleRow.h"
#include "settings/ExclusionsSettingsPane.h"
#include "settings/GeneralSettingsPane.h"
#include "settings/HistoryEventRow.h"
#include "settings/HistorySettingsPane.h"
#include "settings/PrivacySettingsPane.h"
#include "settings/SettingsRowList.h"

#include "design/KVElidedLabel.h"
#include "engine/stores/AppSettings.h"
#include "engine/util/DateHelpers.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "measurement/StorageCategory.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"

#include "EventLoop.h"
#include "TempDir.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QListView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace DesignTestSupport;
using Kind = ExclusionRule::Kind;

namespace {

// Comparing the whole list checks the wording, the number and the order of the choices in one go.
QStringList itemTexts(const QComboBox* picker)
{
    QStringList texts;
    for (int i = 0; i < picker->count(); ++i)
        texts << picker->itemText(i);
    return texts;
}

// The rows of an exclusions pane as "title | subtitle", top first.
QStringList shownRules(const ExclusionsSettingsPane& pane)
{
    QStringList shown;
    // Covers the rows that exist as widgets. In a long list those are only the ones near the part
    // in sight, so use this for short lists.
    for (QWidget* row : pane.ruleList()->orderedRows()) {
        auto* rule = static_cast<ExclusionRuleRow*>(row);
        shown << rule->title() + " | " + rule->subtitle();
    }
    return shown;
}

// A cleanup of one item that succeeded, with the same figure as the item's sizes and as the bytes
// freed: 700 gives an event reading "700 bytes freed" and "1 item".
CleanupSummary summaryOf(qint64 bytes, CleanCategory category)
{
    CleanItem item(QUuid::createUuid(), FilePath("/tmp/x"), QStringLiteral("x"), bytes, bytes, std::nullopt, category,
                   QStringLiteral("old"), CleanupStrategy::moveToTrash, true);
    CleanupSummary summary;
    summary.results << ItemCleanupResult{item, CleanupItemStatus::success(), bytes};
    return summary;
}

} // namespace

class SettingsPanesTest : public DesignTest {
protected:
    // An exclusions pane over `count` stored extension rules, ".e0" to
    // ".e<count - 1>" (in the form older versions stored them), shown at the
    // size the settings window gives it.
    struct RulesPane {
        // The rules are written to the preferences inside the store's initialiser, so they are
        // there before the store is built. The empty second argument of the pane means it has no
        // chooser, so tests over this struct must not press the add buttons for files and folders.
        RulesPane(MemoryPreferences& preferences, int count)
            : store(withExtensionRules(preferences, count, clock.now())), pane(store, {}, clock)
        {
            render(&pane, QSize(556, 440));
        }

        // The order of these members matters twice: the store's initialiser reads the clock and
        // the pane uses both, and tests unpack the struct by position as clock, store, pane. A
        // member added or moved here changes those bindings.
        ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
        ExclusionStore store;
        ExclusionsSettingsPane pane;
    };

    // Writes the whole list at once under the store's key, which avoids thousands of separate adds
    // and keeps the order: e0 is the top row, whereas add() would put the latest on top. It
    // returns the same preferences so that the call can stand in an initialiser.
    static MemoryPreferences& withExtensionRules(MemoryPreferences& preferences, int count, const QDateTime& date)
    {
        QJsonArray stored;
        for (int i = 0; i < count; ++i)
            stored.append(ExclusionRule::fileExtension(QStringLiteral("e%1").arg(i), date).toJson());
        preferences.setData(ExclusionStore::key, QJsonDocument(stored).toJson());
        return preferences;
    }

    // Each test gets a new fixture and so starts with empty preferences; the checks that nothing
    // was written rely on that.
    MemoryPreferences preferences;
};

// --- General -----------------------------------------------------------------

TEST_F(SettingsPanesTest, GeneralSwitchesStartOnAndWriteTheirPreferences)
{
    AppSettings settings(preferences);
    GeneralSettingsPane pane(settings);
    // The folder names are taken from StorageCategory, so the expected text follows that list when
    // it changes.
    EXPECT_EQ(labelStartingWith(&pane, "Sums your "),
              "Sums your " + StorageCategory::folderList()
                  + " folders in the background. Results are cached for an hour.");
    EXPECT_TRUE(pane.measureSwitch()->isChecked());
    EXPECT_TRUE(pane.largeFilesSwitch()->isChecked());
    EXPECT_TRUE(preferences.values().isEmpty()) << "showing the pane writes nothing";

    pane.measureSwitch()->click();
    // Switching off stores an explicit false; the preference had no value until then.
    EXPECT_EQ(preferences.boolean(AppSettings::measureAtLaunchKey), false);
    EXPECT_FALSE(settings.measuresStorageAtLaunch());
    pane.largeFilesSwitch()->click();
    EXPECT_EQ(preferences.boolean(AppSettings::largeFilesAutoKey), false);
    // Back on stores true and does not remove the key, so the choice stays distinct from a
    // preference that was never set.
    pane.largeFilesSwitch()->click();
    EXPECT_EQ(preferences.boolean(AppSettings::largeFilesAutoKey), true);
}

TEST_F(SettingsPanesTest, GeneralFollowsAChangeMadeElsewhere)
{
    // Written before AppSettings is built, this tests the state the pane starts with. The change
    // made through the settings further down tests that a pane already built follows along.
    preferences.setBoolean(AppSettings::largeFilesAutoKey, false);
    AppSettings settings(preferences);
    GeneralSettingsPane pane(settings);
    EXPECT_FALSE(pane.largeFilesSwitch()->isChecked());
    settings.setMeasuresStorageAtLaunch(false);
    EXPECT_FALSE(pane.measureSwitch()->isChecked());
}

// --- Cleanup -----------------------------------------------------------------

TEST_F(SettingsPanesTest, CleanupShowsTheDefaultsAndTheFixedRows)
{
    AppSettings settings(preferences);
    CleanupSettingsPane pane(settings);
    EXPECT_EQ(itemTexts(pane.downloadsPicker()), (QStringList{"14 days", "30 days", "60 days", "90 days", "180 days"}));
    EXPECT_EQ(itemTexts(pane.installersPicker()), (QStringList{"1 day", "3 days", "7 days", "14 days", "30 days"}));
    EXPECT_EQ(pane.downloadsPicker()->currentText(), QStringLiteral("30 days"));
    EXPECT_EQ(pane.installersPicker()->currentText(), QStringLiteral("7 days"));
    // Goes through allCases, so a category added later is checked here without a change to the
    // test.
    for (CleanCategory category : CleanCategory::allCases()) {
        EXPECT_TRUE(pane.checkSwitch(category)->isChecked());
        EXPECT_EQ(pane.checkSwitch(category)->text(), category.displayName());
    }
    // The defaults are shown but not stored; only a choice by the user writes a value.
    EXPECT_TRUE(preferences.values().isEmpty());
}

TEST_F(SettingsPanesTest, CleanupPickersWriteTheChosenDays)
{
    AppSettings settings(preferences);
    CleanupSettingsPane pane(settings);
    render(&pane, QSize(556, 440));

    // Qt emits activated only when a user picks a row, not when code sets the index, so the signal
    // is sent by hand after the change. Index 3 in 14, 30, 60, 90, 180 is 90 days.
    pane.downloadsPicker()->setCurrentIndex(3);
    emit pane.downloadsPicker()->activated(3);
    EXPECT_EQ(preferences.integer(AppSettings::oldDownloadsDaysKey), 90);
    EXPECT_EQ(settings.oldDownloadsThresholdDays(), 90);

    // With the keyboard, as a user would.
    pane.installersPicker()->setFocus();
    // The picker starts at the default of 7 days, index 2, so one step up lands on 3 days.
    sendKey(pane.installersPicker(), Qt::Key_Up);
    EXPECT_EQ(preferences.integer(AppSettings::installerDaysKey), 3);
    EXPECT_EQ(pane.installersPicker()->currentText(), QStringLiteral("3 days"));
}

// A threshold stored by other means that is not one of the listed values is
// shown as itself, in order among the choices, rather than as a blank
// picker; the row goes once another value is chosen.
TEST_F(SettingsPanesTest, CleanupShowsAStoredValueOutsideTheListAsARowOfItsOwn)
{
    preferences.setInteger(AppSettings::oldDownloadsDaysKey, 45);
    preferences.setInteger(AppSettings::installerDaysKey, 2);
    // Built after both values are stored, so the pane meets them at its start; 45 falls between 30
    // and 60, and 2 between 1 and 3.
    AppSettings settings(preferences);
    CleanupSettingsPane pane(settings);
    render(&pane, QSize(556, 440));
    EXPECT_EQ(itemTexts(pane.downloadsPicker()),
              (QStringList{"14 days", "30 days", "45 days", "60 days", "90 days", "180 days"}));
    EXPECT_EQ(pane.downloadsPicker()->currentText(), QStringLiteral("45 days"));
    EXPECT_EQ(itemTexts(pane.installersPicker()),
              (QStringList{"1 day", "2 days", "3 days", "7 days", "14 days", "30 days"}));
    EXPECT_EQ(pane.installersPicker()->currentText(), QStringLiteral("2 days"));

    // Values beyond either end, set elsewhere: each replaces the earlier one.
    settings.setOldDownloadsThresholdDays(400);
    // 400 lies past 180 and goes to the end, and the row for 45 is gone, which leaves six rows
    // again.
    EXPECT_EQ(itemTexts(pane.downloadsPicker()),
              (QStringList{"14 days", "30 days", "60 days", "90 days", "180 days", "400 days"}));
    EXPECT_EQ(pane.downloadsPicker()->currentText(), QStringLiteral("400 days"));
    settings.setOldDownloadsThresholdDays(1);
    // 1 lies below 14 and goes to the front, in the singular.
    EXPECT_EQ(pane.downloadsPicker()->itemText(0), QStringLiteral("1 day"));
    EXPECT_EQ(pane.downloadsPicker()->currentIndex(), 0);
    // Five listed values and one extra; seven would mean that the row for 400 had been left
    // behind.
    EXPECT_EQ(pane.downloadsPicker()->count(), 6);

    // Choosing a listed row, as a user would, leaves only the list.
    pane.installersPicker()->setFocus();
    // "2 days" is at index 1, so Down reaches "3 days" at index 2. Once the extra row is taken
    // out, "3 days" moves up to index 1, and the picker must still show it as the current one.
    sendKey(pane.installersPicker(), Qt::Key_Down);
    EXPECT_EQ(settings.installerThresholdDays(), 3);
    EXPECT_EQ(preferences.integer(AppSettings::installerDaysKey), 3);
    EXPECT_EQ(itemTexts(pane.installersPicker()), (QStringList{"1 day", "3 days", "7 days", "14 days", "30 days"}));
    EXPECT_EQ(pane.installersPicker()->currentText(), QStringLiteral("3 days"));
}

TEST_F(SettingsPanesTest, CleanupSwitchesMayAllBeTurnedOff)
{
    AppSettings settings(preferences);
    CleanupSettingsPane pane(settings);
    pane.checkSwitch(CleanCategory::heavyFiles)->click();
    EXPECT_FALSE(settings.isEnabled(CleanCategory::heavyFiles));
    // What is stored is the list of the checks still on, in the order of allCases, not the one
    // that was turned off.
    QStringList othersStored;
    for (CleanCategory category : CleanCategory::allCases()) {
        if (category != CleanCategory::heavyFiles)
            othersStored.append(category.rawValue());
    }
    EXPECT_EQ(preferences.stringArray(AppSettings::enabledCategoriesKey), othersStored);
    for (CleanCategory category : CleanCategory::allCases()) {
        // Heavy files is already off; without this test the click would turn it on again.
        if (pane.checkSwitch(category)->isChecked())
            pane.checkSwitch(category)->click();
    }
    EXPECT_TRUE(settings.enabledCategories().isEmpty());
    // All off is a choice of its own: the list stays empty and does not fall back to the default,
    // in which every check is on.
    EXPECT_EQ(preferences.stringArray(AppSettings::enabledCategoriesKey), QStringList());
    // Changed through the settings this time, and the switch has to follow.
    settings.setEnabled(CleanCategory::safeCache, true);
    EXPECT_TRUE(pane.checkSwitch(CleanCategory::safeCache)->isChecked());
}

// --- Exclusions --------------------------------------------------------------

class ExclusionsPaneTest : public SettingsPanesTest {
protected:
    // The pane is not shown yet; Qt remembers the request and gives the field the focus once it
    // appears.
    ExclusionsPaneTest() { pane.extensionField()->setFocus(); }

    // Sets what the chooser answers from now on. The answer stays until the next call, and an
    // empty list acts as a cancelled dialog.
    void choose(QList<FilePath> paths) { nextChoice = std::move(paths); }

    // The members from here on are in order of need: the pane comes last because it uses the clock
    // and the store, and its callback uses the two lists. It is also the first to be destroyed.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    ExclusionStore store{preferences};
    QList<FilePath> nextChoice;
    QList<Kind> askedFor;
    ExclusionsSettingsPane pane{store,
                                [this](QWidget*, Kind kind, ExclusionsSettingsPane::ChosenPaths chosen) {
                                    // Noted before the answer is given, so a cancelled request is
                                    // counted as well. On cancel the callback is not called at
                                    // all, rather than called with an empty list.
                                    askedFor << kind;
                                    if (!nextChoice.isEmpty())
                                        chosen(nextChoice);
                                },
                                clock};
};

TEST_F(ExclusionsPaneTest, StartsWithTheEmptyText)
{
    // Needed for the checks below, since a widget that has not been shown reports that it is not
    // visible.
    render(&pane, QSize(556, 440));
    EXPECT_TRUE(pane.emptyText()->isVisible());
    EXPECT_FALSE(pane.ruleList()->rowsView()->isVisible());
    EXPECT_FALSE(pane.addExtensionButton()->isEnabled());
}

TEST_F(ExclusionsPaneTest, ReturnAddsTheTypedExtensionAndEmptiesTheField)
{
    render(&pane, QSize(556, 440));
    // The leading dot, the trailing space and the capitals are dropped, so "png" is stored; the
    // row puts the dot back in front.
    pane.extensionField()->setText(".PNG ");
    EXPECT_TRUE(pane.addExtensionButton()->isEnabled());
    sendKey(pane.extensionField(), Qt::Key_Return);
    EXPECT_EQ(shownRules(pane), QStringList{".png | Extension \u00b7 added today"});
    EXPECT_TRUE(pane.extensionField()->text().isEmpty());
    EXPECT_FALSE(pane.emptyText()->isVisible());

    pane.extensionField()->setText("tar.gz");
    click(pane.addExtensionButton());
    // The newest rule is first in the store too, and the dot inside "tar.gz" is kept.
    EXPECT_EQ(store.rules().first().value(), QStringLiteral("tar.gz"));
    EXPECT_EQ(shownRules(pane).first(), QStringLiteral(".tar.gz | Extension \u00b7 added today"));
}

TEST_F(ExclusionsPaneTest, DotsAndSpacesAloneAddNothing)
{
    render(&pane, QSize(556, 440));
    // Nothing is left once the dots and spaces are taken away, so there is no rule to add. The
    // text stays in the field, unlike after an extension that was accepted or was already there.
    pane.extensionField()->setText(" .. ");
    EXPECT_FALSE(pane.addExtensionButton()->isEnabled());
    sendKey(pane.extensionField(), Qt::Key_Return);
    EXPECT_TRUE(store.rules().isEmpty());
    EXPECT_EQ(pane.extensionField()->text(), QStringLiteral(" .. ")) << "the field keeps its text";
}

TEST_F(ExclusionsPaneTest, ReturnInTheFieldOfTheDialogRunsOnlyTheFieldsAction)
{
    // The settings window is a dialog: there a push button that is
    // auto-default (the first, or the one last focused) would take the
    // Return the field passes on, and "Add Files…" would open the chooser.
    QDialog dialog;
    auto* box = new QVBoxLayout(&dialog);
    box->addWidget(&pane);
    // Adding the pane to the layout makes the dialog its parent, and the dialog would delete it
    // although it is a member of the fixture. The guard is declared after the dialog and so runs
    // before the dialog is destroyed, also when the test returns early.
    const auto giveBack = qScopeGuard([this] { pane.setParent(nullptr); });
    render(&dialog, QSize(556, 440));
    // The focus goes to the button first and then to the field, which makes this button the one
    // last focused when Return is pressed.
    pane.addFilesButton()->setFocus(Qt::TabFocusReason);
    pane.extensionField()->setFocus(Qt::TabFocusReason);

    struct Case {
        const char* text;
        QStringList rules; // the extensions stored afterwards, newest first
        const char* fieldAfter;
    };
    // The cases share one store and build on each other: "png" from the first is still expected in
    // the rest. Changing the order or a text changes the lists after it.
    const Case cases[] = {
        {".PNG ", {"png"}, ""},
        {" .. ", {"png"}, " .. "},
        {"", {"png"}, ""},
        {"tar.gz", {"tar.gz", "png"}, ""},
    };
    for (const Case& c : cases) {
        pane.extensionField()->setText(c.text);
        sendKey(pane.extensionField(), Qt::Key_Return);
        QStringList stored;
        for (const ExclusionRule& rule : store.rules())
            stored << rule.value();
        EXPECT_EQ(stored, c.rules) << c.text;
        EXPECT_EQ(pane.extensionField()->text(), QString(c.fieldAfter)) << c.text;
        EXPECT_TRUE(askedFor.isEmpty()) << c.text << ": the chooser was asked";
    }
    // The search goes through all levels, so it takes in the remove buttons of the rows added
    // above as well as the buttons of the pane.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->text();

    // Held, Return adds once; the repeats (in the emptied field) add nothing
    // and open nothing.
    pane.extensionField()->setText("iso");
    holdKey(pane.extensionField(), Qt::Key_Return, 5, Repeats::unflagged);
    // The cases left "png" and "tar.gz", and "iso" makes three.
    EXPECT_EQ(store.rules().size(), 3);
    EXPECT_TRUE(askedFor.isEmpty());
}

TEST_F(ExclusionsPaneTest, ARepeatedExtensionAddsNothingButEmptiesTheField)
{
    // The typed "ISO" becomes "iso" and so equals this rule. A duplicate counts as dealt with,
    // which is why the field is emptied although nothing is added.
    store.add(ExclusionRule::fileExtension("iso", clock.now()));
    pane.extensionField()->setText("ISO");
    pane.addExtension();
    EXPECT_EQ(store.rules().size(), 1);
    EXPECT_TRUE(pane.extensionField()->text().isEmpty());
}

TEST_F(ExclusionsPaneTest, TabsAroundAnExtensionStay)
{
    pane.extensionField()->insert("\tpsd");
    pane.addExtension();
    ASSERT_EQ(store.rules().size(), 1);
    // Only spaces and dots are trimmed at the ends, so a tab is kept as part of the extension.
    EXPECT_EQ(store.rules().first().value(), QStringLiteral("\tpsd"));
}

TEST_F(ExclusionsPaneTest, ChosenFilesAndFoldersBecomeRulesNewestFirst)
{
    // The paths of one choice are added in turn, so b.zip ends up above a.dmg. The "./" in the
    // second path is there to be resolved before the rule is stored.
    choose({FilePath("/home/ann/Downloads/a.dmg"), FilePath("/home/ann/Downloads/./b.zip")});
    click(pane.addFilesButton());
    // The same path as the file rule, now chosen as a folder. The kind is part of what makes a
    // rule distinct, so this adds a third rule and is not taken for a duplicate.
    choose({FilePath("/home/ann/Downloads/a.dmg")});
    click(pane.addFolderButton());
    EXPECT_EQ(askedFor, (QList<Kind>{Kind::file, Kind::folder}));
    ASSERT_EQ(store.rules().size(), 3);
    EXPECT_EQ(store.rules()[0].kind(), Kind::folder) << "the newest on top";
    EXPECT_EQ(store.rules()[1].value(), QStringLiteral("/home/ann/Downloads/b.zip")) << "standardized";
    EXPECT_EQ(store.rules()[2].value(), QStringLiteral("/home/ann/Downloads/a.dmg"));
    EXPECT_EQ(pane.ruleList()->count(), 3);

    // Choosing a file again gives no second row.
    choose({FilePath("/home/ann/Downloads/a.dmg")});
    click(pane.addFilesButton());
    // Same path and same kind this time, so the rule is a duplicate and the list stays at three.
    EXPECT_EQ(pane.ruleList()->count(), 3);
}

TEST_F(ExclusionsPaneTest, CancellingTheDialogChangesNothing)
{
    // No choice was set, so the chooser notes the request and does not answer.
    click(pane.addFilesButton());
    EXPECT_EQ(askedFor.size(), 1);
    EXPECT_TRUE(store.rules().isEmpty());
    // Not even an empty list is written when the chooser is cancelled.
    EXPECT_TRUE(preferences.values().isEmpty());
}

TEST_F(ExclusionsPaneTest, RemoveTakesTheRowAwayAndTheLastShowsTheEmptyTextAgain)
{
    // The older rule is added first and therefore stands second in the list.
    store.add(ExclusionRule::file(FilePath("/tmp/a"), clock.now().addDays(-3)));
    store.add(ExclusionRule::fileExtension("iso", clock.now()));
    render(&pane, QSize(556, 440));
    ASSERT_EQ(pane.ruleList()->count(), 2);
    EXPECT_EQ(shownRules(pane)[1], QStringLiteral("/tmp/a | File \u00b7 added 3 days ago"));

    auto* top = static_cast<ExclusionRuleRow*>(pane.ruleList()->orderedRows()[0]);
    click(top->removeButton());
    // Lets events that the click left pending run before the rows are read again.
    QApplication::processEvents();
    EXPECT_EQ(shownRules(pane), QStringList{"/tmp/a | File \u00b7 added 3 days ago"});
    // Fetched anew after the first removal, as the earlier pointer belongs to a row that has been
    // taken away.
    auto* last = static_cast<ExclusionRuleRow*>(pane.ruleList()->orderedRows()[0]);
    click(last->removeButton());
    QApplication::processEvents();
    EXPECT_TRUE(store.rules().isEmpty());
    EXPECT_TRUE(pane.emptyText()->isVisible());
    EXPECT_FALSE(pane.ruleList()->rowsView()->isVisible());
}

TEST_F(ExclusionsPaneTest, ARuleAddedElsewhereShowsAtOnceAndKeepsTheOtherRows)
{
    store.add(ExclusionRule::file(FilePath("/tmp/a"), clock.now()));
    // Kept to compare the widget itself later: equal texts alone would not show whether the row
    // had been rebuilt.
    QWidget* first = pane.ruleList()->orderedRows()[0];
    store.add(ExclusionRule::folder(FilePath("/tmp/b"), clock.now()));
    ASSERT_EQ(pane.ruleList()->count(), 2);
    EXPECT_EQ(pane.ruleList()->orderedRows()[1], first) << "updated in place, not rebuilt";
    EXPECT_EQ(shownRules(pane)[0], QStringLiteral("/tmp/b | Folder and contents \u00b7 added today"));
}

TEST_F(ExclusionsPaneTest, AgesAreThoseOfTheDayThePaneIsShown)
{
    store.add(ExclusionRule::file(FilePath("/tmp/a"), clock.now()));
    // The clock moves after the row was made and before the pane is shown. A row that kept its
    // first text would still say "added today".
    clock.advanceMilliseconds(qint64(2) * 24 * 3600 * 1000);
    render(&pane, QSize(556, 440));
    EXPECT_EQ(shownRules(pane), QStringList{"/tmp/a | File \u00b7 added 2 days ago"});
}

// A stored list far longer than a screen: the pane holds rows only around
// the part in sight, places each where the whole list puts it, and follows
// the scrolling; a row with the keyboard focus stays while it is away.
TEST_F(SettingsPanesTest, ALongExclusionListMakesOnlyTheRowsInReach)
{
    // Enough that a widget for each rule would be far over the limits checked below.
    constexpr int count = 5000;
    RulesPane rules(preferences, count);
    auto& [clock, store, pane] = rules;
    SettingsRowList* list = pane.ruleList();
    ASSERT_EQ(list->count(), count);

    // The rows in reach, in list order, each where the whole list puts it.
    const auto expectRowsInReach = [&](int firstInSight) {
        // Takes the index of the first rule in sight. The rows must be one unbroken run that
        // starts spareRows above it, or at 0 when there are not that many.
        const QList<QWidget*> rows = list->orderedRows();
        ASSERT_FALSE(rows.isEmpty());
        // The spare rows above and below, and 20 for those in sight, which is ample for a pane 440
        // high. The limit depends on the pane's height and not on the length of the list.
        EXPECT_LE(rows.size(), 2 * SettingsRowList::spareRows + 20);
        const int first = std::max(0, firstInSight - SettingsRowList::spareRows);
        for (int i = 0; i < rows.size(); ++i) {
            auto* row = static_cast<ExclusionRuleRow*>(rows[i]);
            EXPECT_EQ(row->title(), QStringLiteral(".e%1").arg(first + i));
            EXPECT_EQ(row->geometry(), list->rowRect(first + i)) << first + i;
            EXPECT_TRUE(row->isVisible());
        }
    };
    expectRowsInReach(0);
    // QRect::bottom() is the last pixel inside the rectangle, one less than top plus height, hence
    // the 1. The full height is what lets the scroll bar cover rules that have no row yet.
    EXPECT_EQ(list->rowsView()->height(), list->rowRect(count - 1).bottom() + 1) << "as tall as every row";

    QWidget* top = list->orderedRows().first();
    // Puts the keyboard focus inside the top row before it is scrolled out of reach.
    static_cast<ExclusionRuleRow*>(top)->removeButton()->setFocus();
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
    // Runs pending events so that the rows for the new position are in place before they are read.
    QApplication::processEvents();
    const QList<QWidget*> atEnd = list->orderedRows();
    // The focused row is compared as a widget: a new row with the same title would have lost the
    // focus. It still comes first in list order, though the rows between it and the end do not
    // exist.
    EXPECT_EQ(atEnd.first(), top) << "the focused row stays";
    EXPECT_TRUE(static_cast<ExclusionRuleRow*>(top)->removeButton()->hasFocus());
    auto* last = static_cast<ExclusionRuleRow*>(atEnd.last());
    EXPECT_EQ(last->title(), QStringLiteral(".e%1").arg(count - 1));
    EXPECT_EQ(last->geometry(), list->rowRect(count - 1));
    // The row's geometry is relative to the list, which is far taller than the pane, so it is
    // mapped to the viewport before asking whether it is in sight.
    const QRect lastInPane(last->mapTo(pane.viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(pane.viewport()->rect().intersects(lastInPane)) << "the last row is in sight";
    // One more than the limit above, for the focused row kept from the top.
    EXPECT_LE(atEnd.size(), 2 * SettingsRowList::spareRows + 21);

    // Removing the last rule from its row.
    click(last->removeButton());
    QApplication::processEvents();
    EXPECT_EQ(list->count(), count - 1);
    // With 5000 rules the last was e4999; after its removal e4998 is last, in the store and in the
    // row shown at the end.
    EXPECT_EQ(store.rules().last().value(), QStringLiteral("e%1").arg(count - 2));
    EXPECT_EQ(static_cast<ExclusionRuleRow*>(list->orderedRows().last())->title(),
              QStringLiteral(".e%1").arg(count - 2));

    // Back at the top, with the focus elsewhere.
    pane.extensionField()->setFocus();
    // The focus has left the top row by now, so no row is kept out of reach and the strict check
    // for the top applies again.
    pane.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    expectRowsInReach(0);
}

// What a screen reader finds in a long list: the rows made, in the order
// they show, however they came to be made (a rule added at the top is made
// after the others; rows scrolled back into reach are made again).
TEST_F(SettingsPanesTest, TheRowsAreInTheAccessibleTreeInListOrder)
{
    RulesPane rules(preferences, 200);
    auto& [clock, store, pane] = rules;
    SettingsRowList* list = pane.ruleList();

    // Both sides of the comparisons go through this, so they differ only in where the rows come
    // from.
    const auto titlesOf = [](const QList<QWidget*>& rows) {
        QStringList titles;
        for (QWidget* row : rows)
            titles << static_cast<ExclusionRuleRow*>(row)->title();
        return titles;
    };
    // Walks the rows as a screen reader does, by child index of the accessible view. Each child
    // must also report the index it was found at. Without an interface the result is an empty
    // list, which the checks below do not accept.
    const auto readerTitles = [&] {
        QList<QWidget*> rows;
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list->rowsView());
        for (int i = 0; view && i < view->childCount(); ++i) {
            QAccessibleInterface* row = view->child(i);
            EXPECT_EQ(view->indexOfChild(row), i);
            rows << qobject_cast<QWidget*>(row->object());
        }
        return titlesOf(rows);
    };

    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
    QApplication::processEvents();
    pane.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    // Makes sure the list is back at its top, so that the rule added next lands within reach.
    ASSERT_EQ(titlesOf(list->orderedRows()).first(), QStringLiteral(".e0"));
    EXPECT_EQ(readerTitles(), titlesOf(list->orderedRows()));

    store.add(ExclusionRule::fileExtension(QStringLiteral("new"), clock.now()));
    QApplication::processEvents();
    const QStringList titles = readerTitles();
    ASSERT_FALSE(titles.isEmpty());
    // This row was made last but shows first, so an accessible order that followed creation would
    // have it at the end.
    EXPECT_EQ(titles.first(), QStringLiteral(".new"));
    EXPECT_EQ(titles, titlesOf(list->orderedRows()));
}

// A screen reader reads a list from its rows, not from the screen: while
// assistive technology is active, every one of 40 rules is a row of the
// accessible tree, those out of sight too, in the order the list shows them.
TEST_F(SettingsPanesTest, WithAssistiveTechnologyEveryRowIsInTheAccessibleTreeInVisualOrder)
{
    // As Qt's accessibility bridge does once a screen reader registers a
    // listener (a focus listener, as every reader does).
    QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_TRUE(bridge);
    bridge->setActive(true);
    // The active state belongs to the whole process and would carry over into later tests.
    // Declared before the pane, the guard runs after the pane is gone, so accessibility is on for
    // the pane's entire life.
    const auto inactive = qScopeGuard([bridge] { bridge->setActive(false); });
    ASSERT_TRUE(QAccessible::isActive());
    constexpr int count = 40;
    RulesPane rules(preferences, count);
    auto& [clock, store, pane] = rules;
    QWidget* rowsView = pane.ruleList()->rowsView();
    // If all rows fitted, the count below would prove nothing about those out of sight.
    ASSERT_LT(pane.viewport()->height(), rowsView->height()) << "most rows out of sight";

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(rowsView);
    ASSERT_TRUE(view);
    // All 40, unlike the lists without assistive technology above, where rows exist only near the
    // part in sight.
    ASSERT_EQ(view->childCount(), count);
    // Below any real position, so that the first row passes the strict comparison even at 0.
    int previousTop = -1;
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = view->child(i);
        ASSERT_TRUE(child) << i;
        const auto* row = qobject_cast<ExclusionRuleRow*>(child->object());
        ASSERT_TRUE(row) << i;
        EXPECT_EQ(row->title(), QStringLiteral(".e%1").arg(i));
        EXPECT_EQ(view->indexOfChild(child), i);
        // Measured within the list and not on the screen, so scrolling has no effect on it.
        const int top = row->mapTo(rowsView, QPoint(0, 0)).y();
        EXPECT_GT(top, previousTop) << i << ": below the row before it";
        previousTop = top;
    }
}

// --- History -----------------------------------------------------------------

TEST_F(SettingsPanesTest, HistoryWithoutCleanupsShowsTheEmptyTextAndAZeroTotal)
{
    CleanupHistoryStore history(preferences);
    HistorySettingsPane pane(history);
    render(&pane, QSize(556, 440));
    EXPECT_TRUE(pane.emptyText()->isVisible());
    // An empty history still has its footer, with a total of 0 B.
    EXPECT_EQ(pane.footer()->text(), QStringLiteral("Reclaimed in total: 0 B. Stored only on this computer."));
}

TEST_F(SettingsPanesTest, HistoryListsTheEventsNewestFirstAndFollowsTheStore)
{
    CleanupHistoryStore history(preferences);
    const QDateTime day(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    // Recorded before the pane is built, so these two test what it reads at the start; the event
    // recorded later tests that it follows the store.
    history.recordManualTrash(2'000'000'000, 1, "Large Files", day);
    history.recordManualTrash(5'000'000, 3, "Apps", day.addSecs(60));
    HistorySettingsPane pane(history);
    render(&pane, QSize(556, 440));
    EXPECT_FALSE(pane.emptyText()->isVisible());

    // Reads the labels anew at each call, so it can be used again after the store has changed.
    auto rows = [&pane] {
        QStringList shown;
        for (QWidget* widget : pane.eventList()->orderedRows()) {
            auto* row = static_cast<HistoryEventRow*>(widget);
            shown << row->categoriesLabel()->text() + " | " + row->freedLabel()->text() + " | "
                         + row->itemsLabel()->text();
        }
        return shown;
    };
    EXPECT_EQ(rows(), (QStringList{"Apps | 5 MB freed | 3 items", "Large Files | 2 GB freed | 1 item"}));
    // 2,000,000,000 and 5,000,000 bytes make 2.005 GB in decimal units, shown as 2.01 GB.
    EXPECT_EQ(pane.footer()->text(), QStringLiteral("Reclaimed in total: 2.01 GB. Stored only on this computer."));

    // The row of the newest event; when another one is recorded it must move down to index 1 as
    // the same widget.
    QWidget* kept = pane.eventList()->orderedRows()[0];
    history.recordCleanup(summaryOf(700, CleanCategory::oldInstallers), day.addSecs(120));
    ASSERT_EQ(pane.eventList()->count(), 3);
    EXPECT_EQ(rows().first(), QStringLiteral("Old Installers | 700 bytes freed | 1 item"));
    EXPECT_EQ(pane.eventList()->orderedRows()[1], kept);
    auto* top = static_cast<HistoryEventRow*>(pane.eventList()->orderedRows()[0]);
    EXPECT_EQ(top->dateLabel()->text(), DateHelpers::abbreviatedDateTime(day.addSecs(120)));
    // The event is at 09:02 UTC, and Berlin is one hour ahead on 10 March, before summer time
    // begins.
    EXPECT_EQ(top->dateLabel()->text(), QStringLiteral("10 Mar 2026, 10:02")) << "C locale, Berlin time";
}

// The free-space reading of every minute, and a scan, change the history
// store but not its events: the rows are left alone.
TEST_F(SettingsPanesTest, HistoryRowsAreNotRebuiltForAFreeSpaceReading)
{
    CleanupHistoryStore history(preferences);
    const QDateTime day(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    // The amounts run from 1000 to 1099 bytes, one second apart, so the top row is the event of
    // 1099 bytes, shown as "1 KB".
    for (int i = 0; i < 100; ++i)
        history.recordManualTrash(1000 + i, 1, "Apps", day.addSecs(i));
    HistorySettingsPane pane(history);
    render(&pane, QSize(556, 440));
    auto* top = static_cast<HistoryEventRow*>(pane.eventList()->orderedRows().first());
    ASSERT_EQ(top->freedLabel()->text(), QStringLiteral("1 KB freed"));
    // Marks the row: a refresh would write its text again.
    top->freedLabel()->setText(QStringLiteral("unchanged"));

    history.recordStorageSnapshot(5'000'000'000, day.addSecs(200));
    history.recordScan(77, day.addSecs(300));
    // Shows that the reading did reach the store, so the unchanged row is not merely the result of
    // a call that did nothing.
    EXPECT_EQ(history.storageSnapshots().size(), 1);
    EXPECT_EQ(pane.eventList()->orderedRows().first(), top);
    EXPECT_EQ(top->freedLabel()->text(), QStringLiteral("unchanged"));

    // A new event does refresh them, and the footer follows every change.
    history.recordManualTrash(2000, 1, "Apps", day.addSecs(400));
    // The list still has 100 rows after the 101st event.
    EXPECT_EQ(pane.eventList()->count(), 100);
    EXPECT_EQ(static_cast<HistoryEventRow*>(pane.eventList()->orderedRows().first())->freedLabel()->text(),
              QStringLiteral("2 KB freed"));
    // The widget that was on top is still in use and has had its text written again, which removes
    // the mark.
    EXPECT_NE(top->freedLabel()->text(), QStringLiteral("unchanged"));
    // The sum of 1000 to 1099 is 104,950, and 2000 more gives 106,950, shown as 107 KB. The total
    // therefore still counts the oldest event; without its 1000 bytes it would read 106 KB.
    EXPECT_TRUE(pane.footer()->text().startsWith(QStringLiteral("Reclaimed in total: 107 KB")))
        << pane.footer()->text();
}

TEST_F(SettingsPanesTest, HistoryShowsAnEventWithoutCategoriesWithAnEmptyLine)
{
    // Time, bytes, item count and an empty list of categories, which must give an empty line and
    // not a missing label.
    CleanupEvent event{QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC), 1000, 2, {}};
    HistoryEventRow row(event);
    EXPECT_EQ(row.categoriesLabel()->text(), QString());
    EXPECT_EQ(row.itemsLabel()->text(), QStringLiteral("2 items"));
}

// The settings window's pane width: the categories line is one line across
// what the row leaves beside the item count, cut at its end when too long, and
// the rows of the list never overlap.
TEST_F(SettingsPanesTest, HistoryCategoriesLineIsOneLineAcrossTheRow)
{
    CleanupHistoryStore history(preferences);
    const QDateTime day(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    const QString all = QStringLiteral("Heavy Files, Old Downloads, Old Installers, Safe Cache");
    // Three lengths of the categories line: two names, all four with wide figures beside them, and
    // the four names three times over, which cannot fit. Recorded oldest first, they show in
    // reverse, so the four names are in the middle row.
    history.recordManualTrash(9'000'000, 2, "Old Installers, Old Downloads", day);
    history.recordManualTrash(12'345'678'901, 4321, all, day.addSecs(60));
    history.recordManualTrash(700, 1, all + QStringLiteral(", ") + all + QStringLiteral(", ") + all, day.addSecs(120));
    HistorySettingsPane pane(history);
    render(&pane, QSize(556, 440));
    const QList<QWidget*> rows = pane.eventList()->orderedRows();
    ASSERT_EQ(rows.size(), 3);
    for (QWidget* widget : rows) {
        auto* row = static_cast<HistoryEventRow*>(widget);
        const KVElidedLabel* line = row->categoriesLabel();
        const QString text = line->text();
        const QRect lineBox = line->geometry();
        // A line that wrapped would be at least twice the height of the font.
        EXPECT_EQ(lineBox.height(), QFontMetrics(line->font()).height()) << text.toStdString() << ": one line";
        EXPECT_GE(lineBox.top(), row->dateLabel()->geometry().bottom()) << text.toStdString() << ": below the date";
        EXPECT_EQ(lineBox.left(), 0) << text.toStdString();
        EXPECT_LT(lineBox.right(), row->itemsLabel()->geometry().left()) << text.toStdString();
        // The item count and the freed amount share the right side of the row, and the wider of
        // the two decides how much is left for the line.
        const int figures = std::max(row->itemsLabel()->width(), row->freedLabel()->width());
        // At most 12 pixels may be lost between the line and the figures; a larger gap means the
        // line does not use the room it has.
        EXPECT_GE(lineBox.width(), row->width() - figures - 12)
            << text.toStdString() << ": the row's width beside the figures";
        EXPECT_LE(lineBox.bottom(), row->rect().bottom()) << text.toStdString();
        const QString shown = line->shownText(lineBox.width());
        // The full text has to be shown whenever it fits, so a line cut too early fails as well as
        // one that runs over without the ellipsis.
        if (QFontMetrics(line->font()).horizontalAdvance(text) <= lineBox.width())
            EXPECT_EQ(shown, text);
        else
            EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    }
    EXPECT_EQ(static_cast<HistoryEventRow*>(rows[1])->categoriesLabel()->shownText(
                  static_cast<HistoryEventRow*>(rows[1])->categoriesLabel()->width()),
              all)
        << "four categories fit the pane's width";
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // Mapped to the pane so that both rectangles are in the same coordinates before they are
        // compared.
        const QRect above(rows[i - 1]->mapTo(&pane, QPoint()), rows[i - 1]->size());
        const QRect below(rows[i]->mapTo(&pane, QPoint()), rows[i]->size());
        EXPECT_FALSE(above.intersects(below)) << i;
    }
}

// --- Privacy and About -------------------------------------------------------

class LinkPanesTest : public SettingsPanesTest {
protected:
    // Given to a pane as its way to open a link: the address goes into the list and no browser
    // starts. It captures the fixture, which outlives the panes made in the test bodies.
    SettingsLink::OpenUrl recorder()
    {
        return [this](const QUrl& url) { opened << url; };
    }
    // In the order of opening, so a test can check the sequence as well as the addresses.
    QList<QUrl> opened;
    const QUrl website{"https://kuvro.example/"};
    const QUrl support{"https://kuvro.example/support"};
    const QUrl privacy{"https://kuvro.example/privacy"};
    const QUrl releases{"https://kuvro.example/releases"};
    const AppConfiguration::BundleInfo info{QStringLiteral("1.2.3"), QStringLiteral("45")};
};

TEST_F(LinkPanesTest, PrivacyShowsThePolicyLinkOnlyWhenConfigured)
{
    PrivacySettingsPane without(AppConfiguration(), recorder());
    // Without an address the link is not created at all, so callers have to check the pointer
    // before using it.
    EXPECT_EQ(without.policyLink(), nullptr);

    PrivacySettingsPane with(AppConfiguration(std::nullopt, std::nullopt, privacy, std::nullopt), recorder());
    ASSERT_NE(with.policyLink(), nullptr);
    EXPECT_EQ(with.policyLink()->text(), QStringLiteral("Privacy Policy"));
    render(&with, QSize(556, 440));
    click(with.policyLink());
    EXPECT_EQ(opened, QList<QUrl>{privacy});
}

TEST_F(LinkPanesTest, AboutWithoutConfigurationShowsOnlyTheHintAndADisabledUpdateCheck)
{
    AboutSettingsPane pane(AppConfiguration(), info, recorder());
    EXPECT_EQ(pane.versionLabel()->text(), QStringLiteral("Version 1.2.3 (45)"));
    EXPECT_TRUE(pane.links().isEmpty());
    ASSERT_NE(pane.linkHint(), nullptr);
    EXPECT_EQ(pane.linkHint()->text(),
              QStringLiteral("Support and privacy links appear once they are set in AppConfiguration.plist."));
    // With no release page there is nothing to open; the button stays in place but disabled, and
    // the caption gives the reason.
    EXPECT_FALSE(pane.updatesButton()->isEnabled());
    EXPECT_EQ(pane.updatesCaption()->text(), QStringLiteral("Release page not configured."));
}

TEST_F(LinkPanesTest, AboutShowsTheConfiguredLinksInOrder)
{
    // The configuration, the titles expected in order, and whether the hint is expected beside
    // them.
    struct Case {
        AppConfiguration configuration;
        QStringList links;
        bool hint;
    };
    // The hint shows until both support and privacy are set. The website does not count: alone it
    // leaves the hint, and without it the second case has none. Privacy alone is not enough
    // either. The release page in the third case adds no link.
    const Case cases[] = {
        {AppConfiguration(website, std::nullopt, std::nullopt, std::nullopt), {"Website"}, true},
        {AppConfiguration(std::nullopt, support, privacy, std::nullopt), {"Support", "Privacy"}, false},
        {AppConfiguration(website, support, privacy, releases), {"Website", "Support", "Privacy"}, false},
        {AppConfiguration(std::nullopt, std::nullopt, privacy, std::nullopt), {"Privacy"}, true},
    };
    for (const Case& c : cases) {
        AboutSettingsPane pane(c.configuration, info, recorder());
        QStringList titles;
        for (const SettingsLink* link : pane.links())
            titles << link->text();
        EXPECT_EQ(titles, c.links);
        EXPECT_EQ(pane.linkHint() != nullptr, c.hint) << titles.join(",").toStdString();
    }
}

TEST_F(LinkPanesTest, AboutOpensTheReleasePageAndTheLinks)
{
    AboutSettingsPane pane(AppConfiguration(website, std::nullopt, std::nullopt, releases), info, recorder());
    render(&pane, QSize(556, 440));
    EXPECT_TRUE(pane.updatesButton()->isEnabled());
    EXPECT_EQ(pane.updatesCaption()->text(), QStringLiteral("Opens the download page in your browser."));
    // The button and the links share one recorder, so the list at the end shows that each opened
    // its own address, in the order of the clicks.
    click(pane.updatesButton());
    click(pane.links().first());
    EXPECT_EQ(opened, (QList<QUrl>{releases, website}));
}

TEST_F(LinkPanesTest, AboutShowsADashForAMissingVersionOrBuild)
{
    // Version and build are replaced by a dash independently: one missing leaves the other as it
    // is.
    AboutSettingsPane noBuild(AppConfiguration(), {QStringLiteral("1.2.3"), std::nullopt}, recorder());
    EXPECT_EQ(noBuild.versionLabel()->text(), QStringLiteral("Version 1.2.3 (\u2014)"));
    AboutSettingsPane neither(AppConfiguration(), {}, recorder());
    EXPECT_EQ(neither.versionLabel()->text(), QStringLiteral("Version \u2014 (\u2014)"));
    // Lets the user mark the version text with the mouse, to copy it.
    EXPECT_TRUE(neither.versionLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

// --- The file dialog ---------------------------------------------------------

TEST_F(SettingsPanesTest, TheFolderDialogTakesSeveralFolders)
{
    // The empty files are there only to bring the two folders into being.
    TempDir dir;
    dir.makeFile("Projects/keep", 0);
    dir.makeFile("Archive/keep", 0);
    QWidget parent;
    render(&parent, QSize(200, 100));
    QList<FilePath> chosen;
    int answers = 0;
    // The call returns while the dialog is still open, and the answer comes when it is accepted.
    // The variables captured by reference therefore have to live until then.
    ExclusionsSettingsPane::openPanel(&parent, Kind::folder, std::nullopt, [&](const QList<FilePath>& paths) {
        chosen = paths;
        ++answers;
    });
    // The dialog is not returned, but it is a child of the widget passed in and can be found
    // there.
    auto* dialog = parent.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose folders Kuvro should never recommend."));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Exclude"));
    // The name Qt gives the list inside its own dialog; a native dialog would have no such child.
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Two folders chosen at once (as the name field writes a selection of several).
    dialog->setDirectory(QString::fromUtf8(dir.path()));
    dialog->selectFile(QStringLiteral("\"Projects\" \"Archive\""));
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    QApplication::processEvents();
    // One answer with both folders, not one answer for each.
    ASSERT_EQ(answers, 1);
    QStringList names;
    for (const FilePath& path : chosen)
        names << path.fileName();
    // The order in which the dialog reports the folders is not part of the check.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Archive", "Projects"}));
}

TEST_F(SettingsPanesTest, TheChoosersStartAtHomeAndCannotCreateRenameOrDelete)
{
    // Both kinds go through the same steps, each with a home folder of its own, so nothing carries
    // over from the first to the second.
    for (Kind kind : {Kind::file, Kind::folder}) {
        SCOPED_TRACE(kind == Kind::file ? "files" : "folders");
        TempDir home;
        home.makeFile("Notes/plan.txt", 3);
        home.makeFile("report.pdf", 5);
        // Lists all names below the home folder, hidden ones and subfolders included, relative to
        // it and sorted. A created, renamed or deleted entry makes two such lists differ.
        const auto contents = [&home] {
            QStringList names;
            QDirIterator it(QString::fromUtf8(home.path()), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                names << it.next().mid(home.path().size());
            names.sort();
            return names;
        };
        const QStringList before = contents();

        QWidget parent;
        render(&parent, QSize(200, 100));
        ExclusionsSettingsPane::openPanel(&parent, kind, FilePath(home.path()), [](const QList<FilePath>&) {});
        auto* dialog = parent.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        // Checked on the dialog here and on its file model below, since it is the model that would
        // carry out a change.
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << "Qt's dialog, whose read-only mode holds";
        EXPECT_EQ(dialog->directory().absolutePath(), QString::fromUtf8(home.path())) << "home, not the working folder";
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->isReadOnly());
        auto* newFolder = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton"));
        ASSERT_NE(newFolder, nullptr);
        // Asks whether the button would show if the dialog did, so the answer does not depend on
        // the dialog being on screen.
        EXPECT_FALSE(newFolder->isVisibleTo(dialog));

        // Everything that writes, tried with an entry selected: the context
        // menu's entries, the Delete key. Should the dialog ask whether to
        // delete, the answer is yes, so a dialog that can delete fails here.
        QTimer answerYes;
        // A question box runs its own event loop and would hold the test inside the call that
        // opened it. The timer keeps firing in that loop and closes the box.
        QObject::connect(&answerYes, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Yes);
        });
        answerYes.start(10);
        // Qt's file model reads folders in the background, so the entries are not there right
        // after the dialog opens. Selecting one too early would leave the steps below without a
        // target.
        EventLoop::spinUntil([&] { return model->rowCount(model->index(dialog->directory().absolutePath())) > 0; });
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        // A file for the file chooser and a folder with something in it for the folder chooser, so
        // that each has an entry of the kind it offers.
        const QString entry = QString::fromUtf8(home.file(kind == Kind::file ? "report.pdf" : "Notes"));
        dialog->selectFile(entry);
        list->setCurrentIndex(model->index(entry));
        // Without a current entry, rename and delete would have nothing to act on and the test
        // would pass for the wrong reason.
        ASSERT_TRUE(list->currentIndex().isValid());
        for (const char* name : {"qt_new_folder_action", "qt_rename_action", "qt_delete_action"}) {
            auto* action = dialog->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            EXPECT_FALSE(action->isEnabled()) << name;
            // A disabled action ignores the trigger. It is tried all the same, so that the
            // comparison of the folder's contents covers the action as well as its state.
            action->trigger();
            QApplication::processEvents();
        }
        list->setFocus();
        // The key goes to the list itself and not through the action above, so it is tried
        // separately.
        sendKey(list, Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_EQ(contents(), before);
        static_cast<QDialog*>(dialog)->reject();
        QApplication::processEvents();
    }
}

TEST_F(SettingsPanesTest, CancellingTheFileDialogAnswersNothing)
{
    QWidget parent;
    render(&parent, QSize(200, 100));
    // Counts the calls and not the paths, so an answer with an empty list would also be noticed.
    int answers = 0;
    ExclusionsSettingsPane::openPanel(&parent, Kind::file, std::nullopt, [&](const QList<FilePath>&) { ++answers; });
    auto* dialog = parent.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Several existing files may be chosen at once, but a name that does not exist is not
    // accepted.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose files Kuvro should never recommend."));
    static_cast<QDialog*>(dialog)->reject();
    // Gives an answer that is sent late the chance to arrive before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(answers, 0);
}
