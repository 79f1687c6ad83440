#include "settings/SettingsRowList.h"

#include "settings/SettingsForm.h"

#include "design/KVRowDivider.h"

#include <QLabel>

#include <QSet>
#include <QVBoxLayout>

namespace {
constexpr int rowSpacing = 8;
} // namespace

SettingsRowList::SettingsRowList(const QString& emptyText, QWidget* parent)
    : QWidget(parent), empty(SettingsForm::caption(emptyText)), body(new QWidget), column(new QVBoxLayout(body))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(empty);
    outer->addWidget(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    body->hide();
}

void SettingsRowList::setRows(const QStringList& keys, const std::function<QWidget*(qsizetype)>& make,
                              const std::function<void(QWidget*, qsizetype)>& refresh)
{
    const QSet<QString> kept(keys.cbegin(), keys.cend());
    for (const QString& key : std::as_const(order)) {
        if (!kept.contains(key)) {
            // A row may be removed from inside its own button's click.
            QWidget* gone = rows.take(key);
            gone->hide();
            gone->deleteLater();
        }
    }
    while (column->count() > 0)
        delete column->takeAt(0);

    // One hairline fewer than rows; surplus ones go.
    const qsizetype dividerCount = std::max<qsizetype>(keys.size() - 1, 0);
    while (dividers.size() > dividerCount)
        delete dividers.takeLast();
    while (dividers.size() < dividerCount)
        dividers << new KVRowDivider(body);

    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* row = rows.value(keys[i]);
        if (row) {
            refresh(row, i);
        } else {
            row = make(i);
            row->setParent(body);
            rows.insert(keys[i], row);
        }
        if (i > 0)
            column->addWidget(dividers[i - 1]);
        column->addWidget(row);
        row->show();
    }
    for (QWidget* divider : std::as_const(dividers))
        divider->show();
    order = keys;
    empty->setVisible(keys.isEmpty());
    body->setVisible(!keys.isEmpty());
}

QList<QWidget*> SettingsRowList::orderedRows() const
{
    QList<QWidget*> ordered;
    ordered.reserve(order.size());
    for (const QString& key : order)
        ordered << rows.value(key);
    return ordered;
}
