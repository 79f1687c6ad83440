#pragma once

#include "platform/PreferencesReadProblem.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the window says when the settings file held at launch something that
// was not read: plain sentences saying what was not read, that those
// settings are at their defaults, and where the file as it was is kept.
namespace ReadProblemTexts {

// "Kuvro couldn't read all of your settings." or "Kuvro couldn't read your
// settings file."
QString title(const PreferencesReadProblem& problem);
// What was not read, what that means, and where the file is kept (the home
// folder written "~").
QStringList lines(const PreferencesReadProblem& problem, const std::optional<FilePath>& home);
// The name a stored key is told by ("your exclusions"); a key this version
// does not know by itself, in quotes.
QString settingName(const QString& key);

} // namespace ReadProblemTexts
