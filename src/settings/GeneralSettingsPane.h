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

    QCheckBox* measureSwitch() const { return measure; }
    QCheckBox* largeFilesSwitch() const { return largeFiles; }

private:
    void showSettings();

    AppSettings& settings;
    QCheckBox* measure;
    QCheckBox* largeFiles;
};
