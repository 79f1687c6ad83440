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
// Settings", holding the settings view at its fixed size. The application
// keeps one and shows it again when asked (present()), which raises the
// window rather than opening a second one. Closing it only hides it: every
// edit was saved when it was made.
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

    // Shows the window (or raises it when it is already open) and gives it
    // the keyboard, on the pane it last showed.
    void present();
    // The same on `pane`.
    void present(SettingsTab::Pane pane);

    SettingsView* view() const { return content; }

private:
    SettingsView* content;
};
