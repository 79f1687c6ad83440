#include "PreferencesSaveState.h"

void PreferencesSaveState::report(const std::optional<Problem>& problem)
{
    if (problem == current)
        return;
    // A reason that changes while the saves keep failing is the same
    // problem: a dismissed notice stays dismissed.
    if (!problem || !current)
        dismissed = false;
    current = problem;
    emit changed();
}

void PreferencesSaveState::dismiss()
{
    if (!current || dismissed)
        return;
    dismissed = true;
    emit changed();
}
