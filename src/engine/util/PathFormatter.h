#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <optional>

// Paths as shown to the user, with the home folder written as "~". The
// comparison is byte for byte and case-sensitive: only the home folder itself
// and paths inside it are abbreviated ("/home/ann2" is not inside "/home/ann").
namespace PathFormatter {

// `path` as text with a leading `home` written as "~"; unchanged without a
// usable home (absent, relative or "/").
QString abbreviated(const FilePath& path, const std::optional<FilePath>& home);
// The same with the current user's home folder, read afresh on every call.
QString abbreviated(const FilePath& path);

// abbreviated() of the folder that holds `path`.
QString abbreviatedParent(const FilePath& path, const std::optional<FilePath>& home);
QString abbreviatedParent(const FilePath& path);

} // namespace PathFormatter
