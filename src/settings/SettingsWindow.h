#pragma once

#include "settings/AppConfiguration.h"
#include "settings/SettingsTab.h"

#include "platform/FilePath.h"

#include <QDialog>

#include <optional>

class AppSettings;
class Clock;
class CleanupHistoryStore;
class ExclusionStore;
class SettingsView;

// The settings window: one separate top-level window, titled "Kuvro
// Settings", holding the settings view at its fixed size (so the desktop
// offers no Maximize for it). The application keeps one and shows it again
// when asked (present()), which brings the window forward rather than opening
// a second one. Closing it only hides it: every edit was saved when it was
// made.
//
// Usage: settingsWindow = new SettingsWindow(settings, exclusions, history, AppConfiguration::current(),
//                                            environment.clock(), environment.home());
//        settingsWindow->present(SettingsTab::Pane::about);   // "About Kuvro"
class SettingsWindow : public QDialog {
    Q_OBJECT

public:
    // `clock` and `home` as SettingsView takes them.
    SettingsWindow(AppSettings& settings, ExclusionStore& exclusions, CleanupHistoryStore& history,
                   const AppConfiguration& configuration, const Clock& clock, std::optional<FilePath> home,
                   QWidget* parent = nullptr);

    // Shows the window (or brings it forward when it is already open) and
    // gives it the keyboard, on the pane it last showed. `asker` is the window
    // the request came from: a window that opens goes on its screen, centred
    // (TopLevelWindow).
    void present(const QWidget* asker = nullptr);
    // The same on `pane`.
    void present(SettingsTab::Pane pane, const QWidget* asker = nullptr);

    SettingsView* view() const { return view_; }

private:
    SettingsView* view_;
};
