#include "PreferencesSaveState.h"

void PreferencesSaveState::report(const std::optional<Problem>& problem)
{
    if (problem == problem_)
        return;
    // A reason that changes while the saves keep failing is the same
    // problem: a dismissed notice stays dismissed.
    if (!problem || !problem_)
        dismissed = false;
    problem_ = problem;
    emit changed();
}

void PreferencesSaveState::dismiss()
{
    if (!problem_ || dismissed)
        return;
    dismissed = true;
    emit changed();
}

void PreferencesSaveState::setReadProblem(const std::optional<PreferencesReadProblem>& problem)
{
    if (problem == readProblem_)
        return;
    readProblem_ = problem;
    readProblemDismissed = false;
    emit changed();
}

void PreferencesSaveState::dismissReadProblem()
{
    if (!readProblem_ || readProblemDismissed)
        return;
    readProblemDismissed = true;
    emit changed();
}
