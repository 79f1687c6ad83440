/*
 * Copies entries aside under marked keys in the same hash and recognises such keys later.
 * replace() changes an entry and calls keepAside() first when the old value is unreadable;
 * keepAside() skips values that keepsAside() finds, then takes the first free name.
 */
#include "PreferenceEntries.h"

namespace PreferenceEntries {
namespace {
const QString asideMark = QStringLiteral(".unreadable-");
}

QString asideKey(const QString& key, const QDateTime& localTime, int counter)
{
    QString name = key + asideMark + localTime.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (counter > 1)
        name += QLatin1Char('-') + QString::number(counter);
    return name;
}

std::optional<QString> keptAsideFrom(const QString& key)
{
    const qsizetype mark = key.lastIndexOf(asideMark);
    // Rejects both a missing mark (-1) and a mark at 0, which leaves no key before it. The text
    // after the mark is not checked.
    if (mark <= 0)
        return std::nullopt;
    return key.left(mark);
}

bool keepsAside(const QHash<QString, PreferenceValue>& values, const QString& key, const PreferenceValue& value)
{
    const QString prefix = key + asideMark;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().startsWith(prefix) && it.value() == value)
            return true;
    }
    return false;
}

void keepAside(QHash<QString, PreferenceValue>& values, const QString& key, const QDateTime& localTime)
{
    const auto found = values.constFind(key);
    if (found == values.cend())
        return;
    // A copy, since the insert below may rehash and invalidate `found`.
    const PreferenceValue value = *found;
    if (keepsAside(values, key, value))
        return;
    // Counter 1 gives the plain name, 2 appends "-2", so two different values kept within one
    // second both survive.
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
    // Must precede the insert or remove below, which would lose the old value.
    if (present && std::holds_alternative<UnreadablePreference>(*found))
        keepAside(values, key, localTime);
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    return true;
}

} // namespace PreferenceEntries
