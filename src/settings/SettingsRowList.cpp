#include "settings/SettingsRowList.h"

#include "design/KVRowDivider.h"

#include <QSet>
#include <QVBoxLayout>

namespace {
constexpr int rowSpacing = 8;
} // namespace

SettingsRowList::SettingsRowList(QWidget* parent) : QWidget(parent), column(new QVBoxLayout(this))
{
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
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
        dividers << new KVRowDivider(this);

    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* row = rows.value(keys[i]);
        if (row) {
            refresh(row, i);
        } else {
            row = make(i);
            row->setParent(this);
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
}

QList<QWidget*> SettingsRowList::orderedRows() const
{
    QList<QWidget*> ordered;
    ordered.reserve(order.size());
    for (const QString& key : order)
        ordered << rows.value(key);
    return ordered;
}
