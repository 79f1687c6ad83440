#pragma once

#include "settings/SettingsForm.h"

#include "engine/models/CleanCategory.h"

#include <QList>

class AppSettings;
class QCheckBox;
class QComboBox;

// The "Cleanup" pane: the two age thresholds of the scan, chosen from fixed
// lists (a stored value outside its list shows as a row of its own while it
// is the setting), and one switch per cleanup check. Every change is written to the
// settings at once and applies to the next scan. Follows the settings when
// they change elsewhere.
class CleanupSettingsPane : public SettingsForm {
    Q_OBJECT

public:
    explicit CleanupSettingsPane(AppSettings& settings, QWidget* parent = nullptr);

    QComboBox* downloadsPicker() const { return downloadsPicker_; }
    QComboBox* installersPicker() const { return installersPicker_; }
    // The switch of `category`.
    QCheckBox* checkSwitch(CleanCategory category) const;

private:
    void showSettings();

    AppSettings& settings;
    QComboBox* downloadsPicker_;
    QComboBox* installersPicker_;
    QList<QCheckBox*> checks; // in category order
};
