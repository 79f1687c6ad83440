#pragma once

#include "settings/SettingsFileNotice.h"

// The band under a main window's navigation bar (and in the settings window)
// that tells the user when the settings cannot be saved, with the reason
// (SaveProblemTexts), while a problem is there and not dismissed.
class SaveProblemNotice : public SettingsFileNotice {
    Q_OBJECT

public:
    SaveProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent = nullptr);

protected:
    bool isShown() const override;
    QString title() const override;
    QStringList lines() const override;
    void dismiss() override;
};
