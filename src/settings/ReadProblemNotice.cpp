/*
 * Supplies the read problem's state and texts to the SettingsFileNotice band.
 */
#include "ReadProblemNotice.h"

#include "platform/PreferencesSaveState.h"
#include "settings/ReadProblemTexts.h"

ReadProblemNotice::ReadProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent)
    : SettingsFileNotice(state, std::move(home), parent)
{
    // Called here because the base constructor cannot reach this class's overrides.
    follow();
}

bool ReadProblemNotice::isShown() const
{
    return saveState.isReadProblemShown();
}

QString ReadProblemNotice::title() const
{
    // Needs a problem to be present; follow() asks isShown() before it calls this.
    return ReadProblemTexts::title(*saveState.readProblem());
}

QStringList ReadProblemNotice::lines() const
{
    return ReadProblemTexts::lines(*saveState.readProblem(), homeFolder);
}

void ReadProblemNotice::dismiss()
{
    saveState.dismissReadProblem();
}
