#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>

// Runs `body` as an ordinary user, where root would not be stopped by a
// file's mode: in a forked child that has given up root (user and group
// 65534, no other groups) after the folder `owned` was given to that user, or
// in this process when it is no root. Answers the body's report (empty when
// all went well, else what went wrong), or nothing when root cannot be given
// up here: the caller then skips. A child is a fork of the test program:
// `body` uses the file system, plain values and objects it makes itself.
std::optional<std::string> asOrdinaryUser(const QByteArray& owned, const std::function<std::string()>& body);
