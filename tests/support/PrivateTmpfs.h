#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>

// Runs `body` in a child process with a mount namespace of its own, where a
// tmpfs of `bytes` is mounted at `mountPoint` (an existing folder), so a test
// can fill a real disk or make it read-only without touching the machine's.
// Answers the child's report (empty when all went well, else what went
// wrong), or nothing when the system does not allow it (not root, no
// namespaces): the caller then skips. The child is a fork of the test
// program: `body` uses the file system and plain values only.
std::optional<std::string> inPrivateTmpfs(const QByteArray& mountPoint, int bytes,
                                          const std::function<std::string()>& body);
