#include "ExclusionStore.h"

#include <QJsonArray>
#include <QJsonDocument>

ExclusionStore::ExclusionStore(Preferences& defaults, QObject* parent) : QObject(parent), preferenceStore(defaults)
{
    load();
}

bool ExclusionStore::add(const ExclusionRule& rule)
{
    if (rule.value().isEmpty())
        return false;
    for (const ExclusionRule& existing : std::as_const(ruleList)) {
        if (existing.kind() == rule.kind() && existing.value() == rule.value())
            return false;
    }
    ruleList.prepend(rule);
    save();
    emit rulesChanged();
    return true;
}

void ExclusionStore::remove(const QUuid& id)
{
    ruleList.removeIf([&id](const ExclusionRule& rule) { return rule.id() == id; });
    save();
    emit rulesChanged();
}

bool ExclusionStore::isExcluded(const FilePath& url) const
{
    return std::any_of(ruleList.cbegin(), ruleList.cend(),
                       [&url](const ExclusionRule& rule) { return rule.matches(url); });
}

void ExclusionStore::save()
{
    QJsonArray array;
    for (const ExclusionRule& rule : std::as_const(ruleList))
        array.append(rule.toJson());
    preferenceStore.setData(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void ExclusionStore::load()
{
    const std::optional<QByteArray> stored = preferenceStore.data(key);
    if (!stored)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    if (!document.isArray())
        return;
    QList<ExclusionRule> rules;
    for (const QJsonValue& element : document.array()) {
        std::optional<ExclusionRule> rule = ExclusionRule::fromJson(element);
        if (!rule)
            return;
        rules.append(std::move(*rule));
    }
    ruleList = std::move(rules);
}
