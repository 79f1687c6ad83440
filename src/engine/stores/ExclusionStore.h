#pragma once

#include "engine/models/ExclusionRule.h"
#include "engine/util/StoredEntries.h"
#include "platform/FilePath.h"
#include "platform/Preferences.h"

#include <QList>
#include <QObject>
#include <QUuid>

// The user's exclusions, newest first, kept in the preferences and written
// at every change. One per process, shared by every window; main thread only.
class ExclusionStore : public QObject {
    Q_OBJECT

public:
    static inline const QString key = QStringLiteral("com.solvantrek.kuvro.exclusions");

    // Loads the stored rules. A stored rule that does not decode (a kind a
    // newer version knows, a damaged one) is not among the rules but is kept
    // in its place and saved back as it was. A stored value that does not
    // decode as a whole gives no rules; it stays as it is until the next
    // change is saved, which keeps it aside first (Preferences::keepAside).
    // The older form (JSON text in a data value) is written in the plain one
    // at once.
    explicit ExclusionStore(Preferences& defaults, QObject* parent = nullptr);

    const QList<ExclusionRule>& rules() const { return entries.values(); }
    Preferences& defaults() const { return defaults_; }

    // Puts the rule first and saves, unless a rule of the same kind and value
    // exists or its value is empty (it would exclude nothing useful, or every
    // file without an extension). True when added.
    bool add(const ExclusionRule& rule);
    // Drops every rule with this identifier and saves, even when none had it.
    void remove(const QUuid& id);

    bool isExcluded(const FilePath& url) const;
    // Whether one of `rules` excludes `url` (on any thread).
    static bool isExcluded(const QList<ExclusionRule>& rules, const FilePath& url);

    // The items whose path (given by `urlOf`) no rule excludes, in their order.
    template <typename Item, typename UrlOf>
    QList<Item> filter(const QList<Item>& items, UrlOf urlOf) const
    {
        return filter(rules(), items, urlOf);
    }
    // The same with `rules` (taken from a store earlier, for a worker thread).
    template <typename Item, typename UrlOf>
    static QList<Item> filter(const QList<ExclusionRule>& rules, const QList<Item>& items, UrlOf urlOf)
    {
        if (rules.isEmpty())
            return items;
        QList<Item> kept;
        kept.reserve(items.size());
        for (const Item& item : items) {
            if (!isExcluded(rules, urlOf(item)))
                kept.append(item);
        }
        return kept;
    }

    // Writes the rules, in their order, as a plain JSON array; fields of a
    // stored rule this version does not know stay with it.
    void save();

    // Joins the stored list this store changed with another running copy's
    // (a PreferenceMerge): the rules this copy added (before the others) and
    // the others' rules less the ones this copy removed; a rule added here
    // whose kind and value the others' list already has is left out.
    static std::optional<PreferenceValue> merge(const std::optional<PreferenceValue>& base,
                                                const std::optional<PreferenceValue>& mine,
                                                const std::optional<PreferenceValue>& theirs);

signals:
    void rulesChanged();

private:
    void load();

    Preferences& defaults_;
    StoredEntries<ExclusionRule> entries;
    // The stored value did not decode: kept aside before the first save.
    bool keepStoredAside = false;
};
