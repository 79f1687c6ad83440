/*
 * Decides which paths an exclusion rule covers, and carries rules to and from stored JSON. The
 * file, folder and extension factories bring their input into one normal form, and matches()
 * brings the candidate path into the same form before comparing. The constructors and fromJson()
 * skip that step, so a rule built through them matches properly only if its value is already
 * standardized or trimmed and lower-case.
 */
#include "ExclusionRule.h"

#include "engine/util/PathFormatter.h"
#include "engine/util/StoredJson.h"
#include "platform/HomeFolder.h"

#include <QHashFunctions>

namespace {

const QString idKey = QStringLiteral("id");
const QString kindKey = QStringLiteral("kind");
const QString valueKey = QStringLiteral("value");
const QString addedAtKey = QStringLiteral("addedAt");

} // namespace

// These texts go into the stored JSON, so changing one makes rules saved with the old text
// unreadable to fromJson().
QString ExclusionRule::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::file:
        return QStringLiteral("file");
    case Kind::folder:
        return QStringLiteral("folder");
    case Kind::fileExtension:
        return QStringLiteral("fileExtension");
    }
    return {};
}

std::optional<ExclusionRule::Kind> ExclusionRule::kindFromRawValue(QStringView text)
{
    // Comparing against rawValue() keeps both directions in step; a new kind must join this list
    // as well as the switch.
    for (const Kind kind : {Kind::file, Kind::folder, Kind::fileExtension}) {
        if (text == rawValue(kind))
            return kind;
    }
    return std::nullopt;
}

// The path is built from the member value_, not from the moved-from parameter, which works because
// value_ is declared before path_.
ExclusionRule::ExclusionRule(QUuid id, Kind kind, QString value, QDateTime addedAt)
    : id_(id), kind_(kind), value_(std::move(value)),
      path_(kind == Kind::fileExtension ? FilePath() : FilePath::fromString(value_)), addedAt_(std::move(addedAt))
{
}

ExclusionRule::ExclusionRule(QUuid id, Kind kind, const FilePath& path, QDateTime addedAt)
    : id_(id), kind_(kind), value_(path.toString()), path_(path), addedAt_(std::move(addedAt))
{
}

ExclusionRule ExclusionRule::file(const FilePath& url, const QDateTime& addedAt)
{
    return ExclusionRule(QUuid::createUuid(), Kind::file, url.standardized(), addedAt);
}

ExclusionRule ExclusionRule::folder(const FilePath& url, const QDateTime& addedAt)
{
    return ExclusionRule(QUuid::createUuid(), Kind::folder, url.standardized(), addedAt);
}

ExclusionRule ExclusionRule::fileExtension(const QString& text, const QDateTime& addedAt)
{
    const QString lower = text.toLower();
    auto trimmed = [](QChar c) { return c == u'.' || c == u' '; };
    // For " .MOV " the lower-cased text has six characters, start stops at 2 and end at 5, so
    // mid(2, 3) gives "mov". Text of only dots and spaces leaves start equal to end and gives an
    // empty value.
    qsizetype start = 0;
    qsizetype end = lower.size();
    while (start < end && trimmed(lower[start]))
        ++start;
    while (end > start && trimmed(lower[end - 1]))
        --end;
    return ExclusionRule(QUuid::createUuid(), Kind::fileExtension, lower.mid(start, end - start), addedAt);
}

bool ExclusionRule::matches(const FilePath& url) const
{
    // Without this an extension rule with an empty value could match files that have no extension.
    if (value_.isEmpty())
        return false;
    const FilePath standard = url.standardized();
    switch (kind_) {
    case Kind::file:
        return standard == path_;
    case Kind::folder: {
        const QByteArray& path = standard.native();
        const QByteArray& folder = path_.native();
        if (path == folder)
            return true;
        // The closing slash keeps a rule for /a/b from covering /a/bc; a folder that already ends
        // in one, such as "/", gets no second.
        return path.startsWith(folder.endsWith('/') ? folder : folder + '/');
    }
    case Kind::fileExtension:
        return standard.lowercasedExtension() == value_;
    }
    return false;
}

QString ExclusionRule::displayName() const
{
    return displayName(HomeFolder::path());
}

QString ExclusionRule::displayName(const std::optional<FilePath>& home) const
{
    if (kind_ == Kind::fileExtension)
        return u'.' + value_;
    return PathFormatter::abbreviated(path_, home);
}

QJsonObject ExclusionRule::toJson() const
{
    return QJsonObject{
        {idKey, StoredJson::fromUuid(id_)},
        {kindKey, rawValue(kind_)},
        {valueKey, kind_ == Kind::fileExtension ? QJsonValue(value_) : StoredJson::fromPath(path_)},
        {addedAtKey, StoredJson::fromDate(addedAt_)},
    };
}

std::optional<ExclusionRule> ExclusionRule::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const auto id = StoredJson::toUuid(object.value(idKey));
    const auto kind = kindFromRawValue(object.value(kindKey).toString());
    const QJsonValue value = object.value(valueKey);
    const auto addedAt = StoredJson::toDate(object.value(addedAtKey));
    // toObject() gives an empty object for any other JSON type, so the lookups above are harmless
    // before this check.
    if (!json.isObject() || !id || !kind || !addedAt)
        return std::nullopt;
    if (*kind == Kind::fileExtension) {
        // toString() would turn a number or null into an empty string, so the type is checked
        // first.
        if (!value.isString())
            return std::nullopt;
        return ExclusionRule(*id, *kind, value.toString(), *addedAt);
    }
    const auto path = StoredJson::toPath(value);
    if (!path)
        return std::nullopt;
    // Passing the path itself keeps its bytes, which a detour through text could change.
    return ExclusionRule(*id, *kind, *path, *addedAt);
}

size_t qHash(const ExclusionRule& rule, size_t seed) noexcept
{
    // Covers the same fields as operator==, so equal rules hash alike.
    return qHashMulti(seed, rule.id(), static_cast<int>(rule.kind()), rule.value(), rule.path(), rule.addedAt());
}
