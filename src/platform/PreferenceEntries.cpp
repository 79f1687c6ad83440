#include "PreferenceEntries.h"

namespace PreferenceEntries {

QString asideKey(const QString& key, const QDateTime& localTime, int counter)
{
    QString name = key + QStringLiteral(".unreadable-") + localTime.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (counter > 1)
        name += QLatin1Char('-') + QString::number(counter);
    return name;
}

void keepAside(QHash<QString, PreferenceValue>& values, const QString& key, const QDateTime& localTime)
{
    const auto found = values.constFind(key);
    if (found == values.cend())
        return;
    const PreferenceValue value = *found;
    const QString prefix = key + QStringLiteral(".unreadable-");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().startsWith(prefix) && it.value() == value)
            return;
    }
    for (int counter = 1;; ++counter) {
        const QString aside = asideKey(key, localTime, counter);
        if (!values.contains(aside)) {
            values.insert(aside, value);
            return;
        }
    }
}

bool replace(QHash<QString, PreferenceValue>& values, const QString& key, const std::optional<PreferenceValue>& value,
             const QDateTime& localTime)
{
    const auto found = values.constFind(key);
    const bool present = found != values.cend();
    if (present && value && *found == *value)
        return false;
    if (!present && !value)
        return false;
    if (present && std::holds_alternative<UnreadablePreference>(*found))
        keepAside(values, key, localTime);
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    return true;
}

} // namespace PreferenceEntries
