#pragma once

#include "engine/clean/TrashOutcome.h"

#include <functional>

// How an asynchronous move to the Trash reports back to the screen that asked
// for it: called exactly once, on the main thread, with the outcome, after the
// action has applied the outcome to its stores (so the lists the screen is
// given next already lack what moved). The screen may be gone by then; the
// completion it hands over checks that itself, so the caller just calls it.
using TrashCompletion = std::function<void(const FileActions::TrashOutcome& outcome)>;
