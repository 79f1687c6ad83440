#pragma once

#include "settings/SettingsFileNotice.h"

// The band that tells the user what the settings file held at launch that
// was not read (ReadProblemTexts). Shown from the launch until the user
// dismisses it, in every window that has one (the main windows and the
// settings window), so the user is told once.
class ReadProblemNotice : public SettingsFileNotice {
    Q_OBJECT

public:
    ReadProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent = nullptr);

protected:
    bool isShown() const override;
    QString title() const override;
    QStringList lines() const override;
    void dismiss() override;
};
