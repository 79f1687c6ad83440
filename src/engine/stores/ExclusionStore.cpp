/*
 * Keeps a list of exclusion rules in step with one preferences key and answers whether a path is
 * excluded. The constructor loads the stored list, then registers merge() for that key. add() and
 * remove() change the entries in memory, save the whole list and only then emit rulesChanged, so
 * listeners run after the new list was handed to the preferences. merge() works on raw JSON
 * elements, not decoded rules, so elements this code cannot decode take part too.
 */
#include "ExclusionStore.h"

#include "engine/util/StoredJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <limits>

namespace {

const QString idKey = QStringLiteral("id");
const QString kindKey = QStringLiteral("kind");
const QString valueKey = QStringLiteral("value");

// What tells one stored rule from another: its identifier, or the whole
// element for one without.
QString identity(const QJsonValue& element)
{
    const QJsonValue id = element.toObject().value(idKey);
    if (id.isString())
        return id.toString();
    // The element is wrapped in an array because QJsonDocument holds only an array or object at
    // its top level; a bare string or number gets a text this way too.
    return QString::fromUtf8(QJsonDocument(QJsonArray{element}).toJson(QJsonDocument::Compact));
}

QSet<QString> identities(const QJsonArray& array)
{
    QSet<QString> ids;
    for (const QJsonValue& element : array)
        ids.insert(identity(element));
    return ids;
}

} // namespace

ExclusionStore::ExclusionStore(Preferences& defaults, QObject* parent) : QObject(parent), defaults_(defaults)
{
    load();
    defaults_.setMerge(key, &ExclusionStore::merge);
}

bool ExclusionStore::add(const ExclusionRule& rule)
{
    if (rule.value().isEmpty())
        return false;
    // The path counts as well: a rule with the same kind and value but a different path is still
    // added.
    for (const ExclusionRule& existing : rules()) {
        if (existing.kind() == rule.kind() && existing.value() == rule.value() && existing.path() == rule.path())
            return false;
    }
    entries.prepend(rule);
    save();
    emit rulesChanged();
    return true;
}

void ExclusionStore::remove(const QUuid& id)
{
    entries.removeIf([&id](const ExclusionRule& rule) { return rule.id() == id; });
    save();
    emit rulesChanged();
}

bool ExclusionStore::isExcluded(const FilePath& url) const
{
    return isExcluded(rules(), url);
}

bool ExclusionStore::isExcluded(const QList<ExclusionRule>& rules, const FilePath& url)
{
    return std::any_of(rules.cbegin(), rules.cend(), [&url](const ExclusionRule& rule) { return rule.matches(url); });
}

void ExclusionStore::save()
{
    // This must come before setJson(), which replaces the value to be kept. Clearing the flag
    // limits it to the first save after a failed load.
    if (keepStoredAside) {
        defaults_.keepAside(key);
        keepStoredAside = false;
    }
    defaults_.setJson(key, entries.toJson());
}

void ExclusionStore::load()
{
    if (!defaults_.contains(key))
        return;
    const std::optional<QJsonValue> json = StoredJson::read(defaults_, key);
    auto read =
        json ? StoredEntries<ExclusionRule>::read(*json, std::numeric_limits<qsizetype>::max(), StoredJson::Keep::first)
             : std::nullopt;
    if (!read) {
        // Something of another type (or unreadable) is kept before it goes.
        keepStoredAside = true;
        return;
    }
    entries = std::move(*read);
    // The older form (JSON text in a data value) is written in the plain one.
    if (!defaults_.json(key))
        defaults_.setJson(key, *json);
}

std::optional<PreferenceValue> ExclusionStore::merge(const std::optional<PreferenceValue>& base,
                                                     const std::optional<PreferenceValue>& mine,
                                                     const std::optional<PreferenceValue>& theirs)
{
    const auto baseList = StoredJson::arrayFromPreference(base);
    const auto mineList = StoredJson::arrayFromPreference(mine);
    const auto theirList = StoredJson::arrayFromPreference(theirs);
    // Without three readable lists there is nothing to compare, so this copy's value stands
    // unchanged.
    if (!mine || !baseList || !mineList || !theirList)
        return mine;
    const QSet<QString> before = identities(*baseList);
    const QSet<QString> kept = identities(*mineList);
    const auto sameRule = [](const QJsonValue& a, const QJsonValue& b) {
        const QJsonObject one = a.toObject();
        const QJsonObject two = b.toObject();
        // Requiring a kind stops two elements that lack both fields from matching as undefined
        // equals undefined.
        return one.contains(kindKey) && one.value(kindKey) == two.value(kindKey)
               && one.value(valueKey) == two.value(valueKey);
    };
    QJsonArray joined;
    for (const QJsonValue& element : *mineList) {
        // An element known to the base is not new here; the loop below takes it from their list,
        // if they still have it. With base [A, B], mine [C, A] and theirs [D, A, B], this loop
        // yields [C] and the next adds D and A but drops B.
        if (before.contains(identity(element)))
            continue;
        const bool theyHaveIt = std::any_of(theirList->begin(), theirList->end(), [&](const QJsonValue& other) {
            return identity(other) == identity(element) || sameRule(other, element);
        });
        if (!theyHaveIt)
            joined.append(element);
    }
    for (const QJsonValue& element : *theirList) {
        const QString id = identity(element);
        if (before.contains(id) && !kept.contains(id))
            continue; // removed here
        joined.append(element);
    }
    return PreferenceValue(QJsonValue(joined));
}
