#pragma once

#include "platform/PreferencesSaveState.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the window says when the settings cannot be saved: one plain sentence
// with the reason, the folder they are saved in, and what happens next.
namespace SaveProblemTexts {

// "Kuvro can't save your settings: the disk is full." and the like, by the
// error of the step that failed.
QString title(const PreferencesSaveState::Problem& problem);
// The folder (the home folder written "~") and the retry line.
QStringList lines(const PreferencesSaveState::Problem& problem, const std::optional<FilePath>& home);

} // namespace SaveProblemTexts
