#pragma once

#include <functional>
#include <optional>
#include <string>

// Runs `body` in a forked child of the test program after `prepare` made the
// child what the test needs (gave up root, entered a namespace of its own).
// `prepare` answers nothing when it succeeded, else why it could not; the
// child then ends without running `body`, and this answers nothing, so the
// caller skips. Otherwise answers the body's report (empty when all went
// well, else what went wrong), or why the child ended abnormally.
std::optional<std::string> inForkedChild(const std::function<std::optional<std::string>()>& prepare,
                                         const std::function<std::string()>& body);
