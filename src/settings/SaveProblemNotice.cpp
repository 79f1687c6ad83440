/*
 * Supplies the save problem's state and texts to the SettingsFileNotice band.
 */
#include "SaveProblemNotice.h"

#include "platform/PreferencesSaveState.h"
#include "settings/SaveProblemTexts.h"

SaveProblemNotice::SaveProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent)
    : SettingsFileNotice(state, std::move(home), parent)
{
    // Called once this class is built, when its overrides can be reached.
    follow();
}

bool SaveProblemNotice::isShown() const
{
    return saveState.isShown();
}

QString SaveProblemNotice::title() const
{
    // Needs a problem to be present, which follow() checks through isShown().
    return SaveProblemTexts::title(*saveState.problem());
}

QStringList SaveProblemNotice::lines() const
{
    return SaveProblemTexts::lines(*saveState.problem(), homeFolder);
}

void SaveProblemNotice::dismiss()
{
    saveState.dismiss();
}
