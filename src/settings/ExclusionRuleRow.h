#pragma once

#include "engine/models/ExclusionRule.h"

#include <QDateTime>
#include <QWidget>

class KVElidedLabel;
class QLabel;
class QPushButton;

// One rule of the exclusions list: the kind's symbol, the rule's path (cut
// in the middle when too long) or extension, the kind and age under it, and
// a "Remove" button.
class ExclusionRuleRow : public QWidget {
    Q_OBJECT

public:
    ExclusionRuleRow(const ExclusionRule& rule, const QDateTime& now, QWidget* parent = nullptr);

    // Shows `rule` (same identifier) with its age on the day of `now`.
    void setRule(const ExclusionRule& rule, const QDateTime& now);

    const ExclusionRule& rule() const { return rule_; }
    QString title() const;
    QString subtitle() const;
    QPushButton* removeButton() const { return removeButton_; }

signals:
    void removeRequested(const QUuid& id);

private:
    ExclusionRule rule_;
    QLabel* symbol;
    KVElidedLabel* name;
    QLabel* detail;
    QPushButton* removeButton_;
};
