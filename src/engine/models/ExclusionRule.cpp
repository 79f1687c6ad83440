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

QString pathText(const FilePath& url)
{
    return url.standardized().toString();
}

} // namespace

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
    for (const Kind kind : {Kind::file, Kind::folder, Kind::fileExtension}) {
        if (text == rawValue(kind))
            return kind;
    }
    return std::nullopt;
}

ExclusionRule::ExclusionRule(QUuid id, Kind kind, QString value, QDateTime addedAt)
    : m_id(id), m_kind(kind), m_value(std::move(value)), m_addedAt(std::move(addedAt))
{
}

ExclusionRule ExclusionRule::file(const FilePath& url, const QDateTime& addedAt)
{
    return ExclusionRule(QUuid::createUuid(), Kind::file, pathText(url), addedAt);
}

ExclusionRule ExclusionRule::folder(const FilePath& url, const QDateTime& addedAt)
{
    return ExclusionRule(QUuid::createUuid(), Kind::folder, pathText(url), addedAt);
}

ExclusionRule ExclusionRule::fileExtension(const QString& text, const QDateTime& addedAt)
{
    const QString lower = text.toLower();
    auto trimmed = [](QChar c) { return c == u'.' || c == u' '; };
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
    if (m_value.isEmpty())
        return false;
    const FilePath standard = url.standardized();
    switch (m_kind) {
    case Kind::file:
        return standard.toString() == m_value;
    case Kind::folder: {
        const QString path = standard.toString();
        if (path == m_value)
            return true;
        return path.startsWith(m_value.endsWith(u'/') ? m_value : m_value + u'/');
    }
    case Kind::fileExtension:
        return standard.lowercasedExtension() == m_value;
    }
    return false;
}

QString ExclusionRule::displayName() const
{
    return displayName(HomeFolder::path());
}

QString ExclusionRule::displayName(const std::optional<FilePath>& home) const
{
    if (m_kind == Kind::fileExtension)
        return u'.' + m_value;
    return PathFormatter::abbreviated(FilePath::fromString(m_value), home);
}

QJsonObject ExclusionRule::toJson() const
{
    return QJsonObject{
        {idKey, StoredJson::fromUuid(m_id)},
        {kindKey, rawValue(m_kind)},
        {valueKey, m_value},
        {addedAtKey, StoredJson::fromDate(m_addedAt)},
    };
}

std::optional<ExclusionRule> ExclusionRule::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const auto id = StoredJson::toUuid(object.value(idKey));
    const auto kind = kindFromRawValue(object.value(kindKey).toString());
    const QJsonValue value = object.value(valueKey);
    const auto addedAt = StoredJson::toDate(object.value(addedAtKey));
    if (!json.isObject() || !id || !kind || !value.isString() || !addedAt)
        return std::nullopt;
    return ExclusionRule(*id, *kind, value.toString(), *addedAt);
}

size_t qHash(const ExclusionRule& rule, size_t seed) noexcept
{
    return qHashMulti(seed, rule.id(), static_cast<int>(rule.kind()), rule.value(), rule.addedAt());
}
