/*
 * Keeps a column of widgets in step with a list of paths. setKeys() deletes rows whose keys went,
 * makes the missing ones and stores the new order, from which relayout() then rebuilds the column
 * with dividers between rows.
 */
#include "KeyedRowList.h"

#include "design/KVRowDivider.h"

#include <QSet>
#include <QVBoxLayout>

KeyedRowList::KeyedRowList(QWidget* parent) : QWidget(parent), column(new QVBoxLayout(this))
{
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void KeyedRowList::setKeys(const QList<FilePath>& keys, const RowFactory& make)
{
    if (keys == order)
        return;
    const QSet<FilePath> wanted(keys.cbegin(), keys.cend());
    for (auto it = rows.begin(); it != rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
        } else {
            delete it.value();
            it = rows.erase(it);
        }
    }
    for (const FilePath& key : keys) {
        if (!rows.contains(key)) {
            QWidget* made = make(key);
            made->setParent(this);
            rows.insert(key, made);
        }
    }
    order = keys;
    relayout();
}

int KeyedRowList::dividerCount() const
{
    return static_cast<int>(dividers.size());
}

void KeyedRowList::relayout()
{
    // Deleting a layout item leaves its widget alive, as the widget belongs to this parent, so
    // kept rows survive the rebuild.
    while (column->count() > 0)
        delete column->takeAt(0);
    // Three rows need two dividers; an empty list needs none, not -1.
    const qsizetype needed = order.isEmpty() ? 0 : order.size() - 1;
    while (dividers.size() > needed)
        delete dividers.takeLast();
    while (dividers.size() < needed) {
        auto* holder = new QWidget(this);
        auto* line = new QVBoxLayout(holder);
        line->setContentsMargins(dividerInset, 0, dividerInset, 0);
        line->addWidget(new KVRowDivider);
        dividers.append(holder);
    }
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget* widget = rows.value(order[i]);
        column->addWidget(widget);
        // A child added to a parent that is already visible stays hidden until shown.
        widget->show();
        if (i < dividers.size()) {
            column->addWidget(dividers[i]);
            dividers[i]->show();
        }
    }
}
