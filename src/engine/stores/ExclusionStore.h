#pragma once

#include "engine/models/ExclusionRule.h"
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

    // Loads the stored rules; a stored value that does not decode as a whole
    // gives no rules (and stays as it is until the next change is saved).
    explicit ExclusionStore(Preferences& defaults, QObject* parent = nullptr);

    const QList<ExclusionRule>& rules() const { return ruleList; }
    Preferences& defaults() const { return preferenceStore; }

    // Puts the rule first and saves, unless a rule of the same kind and value
    // exists or its value is empty (it would exclude nothing useful, or every
    // file without an extension). True when added.
    bool add(const ExclusionRule& rule);
    // Drops every rule with this identifier and saves, even when none had it.
    void remove(const QUuid& id);

    bool isExcluded(const FilePath& url) const;

    // The items whose path (given by `urlOf`) no rule excludes, in their order.
    template <typename Item, typename UrlOf>
    QList<Item> filter(const QList<Item>& items, UrlOf urlOf) const
    {
        if (ruleList.isEmpty())
            return items;
        QList<Item> kept;
        kept.reserve(items.size());
        for (const Item& item : items) {
            if (!isExcluded(urlOf(item)))
                kept.append(item);
        }
        return kept;
    }

    // Writes the rules, in their order, as a JSON array.
    void save();

signals:
    void rulesChanged();

private:
    void load();

    Preferences& preferenceStore;
    QList<ExclusionRule> ruleList;
};
