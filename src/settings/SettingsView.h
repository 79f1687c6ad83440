#pragma once

#include "settings/AppConfiguration.h"
#include "settings/SettingsTab.h"

#include "platform/FilePath.h"

#include <QWidget>

#include <optional>

class AboutSettingsPane;
class AppSettings;
class Clock;
class CleanupHistoryStore;
class CleanupSettingsPane;
class ExclusionStore;
class ExclusionsSettingsPane;
class GeneralSettingsPane;
class HistorySettingsPane;
class PrivacySettingsPane;
class QTabWidget;

// The content of the settings window: the six panes as tabs (General,
// Cleanup, Exclusions, History, Privacy, About) in a fixed 556 × 472 frame.
// The panes edit and show the shared stores directly, so a change made here
// applies to every main window at once and a change made there shows here.
//
// Ctrl+Page Down and Ctrl+Page Up bring the next and the previous pane to the
// front, as Ctrl+Tab and Ctrl+Shift+Tab do, going round from the last pane to
// the first and back, from wherever the focus is in the window.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int preferredWidth = 556;
    static constexpr int preferredHeight = 472;

    // `clock` dates the exclusions added here; the exclusions' file dialog
    // starts in `home`.
    SettingsView(AppSettings& settings, ExclusionStore& exclusions, CleanupHistoryStore& history,
                 const AppConfiguration& configuration, const Clock& clock, std::optional<FilePath> home,
                 QWidget* parent = nullptr);

    // Brings `pane`'s tab to the front.
    void showPane(SettingsTab::Pane pane);
    SettingsTab::Pane currentPane() const;
    // Brings the pane `step` tabs after (before, when negative) the current
    // one to the front, going round.
    void stepPane(int step);

    QTabWidget* tabs() const { return tabs_; }
    GeneralSettingsPane* generalPane() const { return generalPane_; }
    CleanupSettingsPane* cleanupPane() const { return cleanupPane_; }
    ExclusionsSettingsPane* exclusionsPane() const { return exclusionsPane_; }
    HistorySettingsPane* historyPane() const { return historyPane_; }
    PrivacySettingsPane* privacyPane() const { return privacyPane_; }
    AboutSettingsPane* aboutPane() const { return aboutPane_; }

private:
    QTabWidget* tabs_;
    GeneralSettingsPane* generalPane_;
    CleanupSettingsPane* cleanupPane_;
    ExclusionsSettingsPane* exclusionsPane_;
    HistorySettingsPane* historyPane_;
    PrivacySettingsPane* privacyPane_;
    AboutSettingsPane* aboutPane_;
};
