#pragma once

#include "settings/SettingsForm.h"

class AppSettings;
class QCheckBox;

// The "General" pane: the two start-up switches, written to the settings at
// once, and a word on folders the user's account cannot read. Follows the
// settings when they change elsewhere.
class GeneralSettingsPane : public SettingsForm {
    Q_OBJECT

public:
    explicit GeneralSettingsPane(AppSettings& settings, QWidget* parent = nullptr);

    QCheckBox* measureSwitch() const { return measureSwitch_; }
    QCheckBox* largeFilesSwitch() const { return largeFilesSwitch_; }

private:
    void showSettings();

    AppSettings& settings;
    QCheckBox* measureSwitch_;
    QCheckBox* largeFilesSwitch_;
};
