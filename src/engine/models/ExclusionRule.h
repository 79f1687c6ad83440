#pragma once

#include "platform/Clock.h"
#include "platform/FilePath.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

// One thing the user never wants offered for removal: a single file or
// folder, a folder with everything under it, or every item with a file
// extension. Immutable; two rules are equal only when all four fields are.
class ExclusionRule {
public:
    enum class Kind { file, folder, fileExtension };

    static QString rawValue(Kind kind);
    // The kind whose raw value ("file", "folder", "fileExtension") is exactly `text`.
    static std::optional<Kind> kindFromRawValue(QStringView text);

    // The rule as given, unchecked; a file or folder rule's path is the
    // value's text (FilePath::fromString).
    ExclusionRule(QUuid id, Kind kind, QString value, QDateTime addedAt);
    // A file or folder rule for the path as given (its bytes kept).
    ExclusionRule(QUuid id, Kind kind, const FilePath& path, QDateTime addedAt);

    // A new rule for the standardized path of `url` (links are not resolved).
    static ExclusionRule file(const FilePath& url, const QDateTime& addedAt = Clock::system().now());
    static ExclusionRule folder(const FilePath& url, const QDateTime& addedAt = Clock::system().now());
    // A new rule for what the user typed: lower-cased, then every "." and
    // space trimmed from both ends (" .MOV " gives "mov", ".TAR.GZ" "tar.gz").
    static ExclusionRule fileExtension(const QString& text, const QDateTime& addedAt = Clock::system().now());

    const QUuid& id() const { return id_; }
    Kind kind() const { return kind_; }
    // The standardized path as text, or the lower-case extension without a dot.
    const QString& value() const { return value_; }
    // A file or folder rule's path as bytes (empty for an extension rule):
    // what the rule compares, also for a name that is not valid UTF-8.
    const FilePath& path() const { return path_; }
    const QDateTime& addedAt() const { return addedAt_; }

    // Whether the rule excludes `url`, compared by its standardized path:
    // a file rule the path itself, a folder rule the path and everything
    // under it, an extension rule a last component with that extension
    // (lower-cased). Case-sensitive otherwise. A rule with an empty value
    // matches nothing.
    bool matches(const FilePath& url) const;

    // The text lists show: the path with the home folder as "~", or ".ext".
    QString displayName() const;
    QString displayName(const std::optional<FilePath>& home) const;

    // The stored form: {"id", "kind", "value", "addedAt"}; a path that is
    // not valid UTF-8 is stored so that it names the same file
    // (StoredJson::fromPath).
    QJsonObject toJson() const;
    // Absent when a key is missing or holds something that does not decode.
    static std::optional<ExclusionRule> fromJson(const QJsonValue& json);

    friend bool operator==(const ExclusionRule&, const ExclusionRule&) = default;

private:
    QUuid id_;
    Kind kind_;
    QString value_;
    FilePath path_;
    QDateTime addedAt_;
};

size_t qHash(const ExclusionRule& rule, size_t seed = 0) noexcept;
