#pragma once

#include "platform/PreferenceValue.h"

#include <functional>
#include <optional>

// Joins the value this running copy stored under a key with the one another
// copy (another login on the same home) stored meanwhile: `base` is the value
// this copy changed, `mine` what it changed it to and `theirs` what the file
// holds now (absent: nothing). Answers the value to store (absent: none).
// Runs on the preferences writer's thread: a function of its arguments only.
using PreferenceMerge = std::function<std::optional<PreferenceValue>(const std::optional<PreferenceValue>& base,
                                                                     const std::optional<PreferenceValue>& mine,
                                                                     const std::optional<PreferenceValue>& theirs)>;
