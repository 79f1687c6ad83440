#pragma once

#include "platform/FilePath.h"

#include <QByteArrayView>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// Property lists (an application's Info.plist, configuration files) in their
// XML and binary forms, read into Qt values: dictionaries become QVariantMap,
// arrays QVariantList, strings QString, integers qint64, reals double,
// booleans bool, dates QDateTime (UTC), data QByteArray.
//
// Property lists come from files the user did not write, so reading is
// guarded: only a regular file is read, it is opened without blocking (a FIFO
// or a device named Info.plist gives nothing rather than a hang), it must be
// no larger than the cap, and a document nested too deeply or whose binary
// object references would expand beyond a fixed number of values is refused
// before it is parsed.
namespace PropertyList {

// The largest file read, in bytes.
inline constexpr qint64 maximumFileBytes = 4 * 1024 * 1024;
// The deepest nesting of arrays and dictionaries accepted.
inline constexpr int maximumDepth = 256;
// The most values a binary document may expand to (shared objects counted
// once per reference).
inline constexpr qint64 maximumValues = 1'000'000;

// The document in `bytes` (binary when it starts with "bplist00", else XML);
// absent when it does not parse or breaks a limit above.
std::optional<QVariant> parse(QByteArrayView bytes);

// The document in the regular file at `path`; absent when the file is not a
// regular file, cannot be read, is larger than `maximumBytes` or does not parse.
std::optional<QVariant> readFile(const FilePath& path, qint64 maximumBytes = maximumFileBytes);

// readFile() when the document's top level is a dictionary; else absent.
std::optional<QVariantMap> readDictionary(const FilePath& path);

} // namespace PropertyList
