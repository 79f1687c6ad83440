#pragma once

#include "platform/FilePath.h"

#include <optional>

// The user's home folder. Never "/": a machine without a usable home folder
// has none, and callers refuse to act rather than treat the whole disk as home.
namespace HomeFolder {

// $HOME when it is set and absolute, else the password database's entry for
// the current user; standardized. Absent when neither gives a folder other
// than "/", whether written as "/" or resolving to it (a link to /).
std::optional<FilePath> path();

// The rule behind path(), given the two sources.
std::optional<FilePath> choose(const std::optional<QByteArray>& environmentHome,
                               const std::optional<QByteArray>& passwordDatabaseHome);

} // namespace HomeFolder
