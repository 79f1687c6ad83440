#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// The rows of a list in a settings section, one per key, with a hairline
// between two rows. setRows() brings the list to a new set of keys in place:
// the row of a key that stays is kept (and refreshed), rows of new keys are
// made, rows of keys that left are deleted; nothing else is rebuilt. While
// it has no rows it shows its empty text instead.
class SettingsRowList : public QWidget {
    Q_OBJECT

public:
    explicit SettingsRowList(const QString& emptyText, QWidget* parent = nullptr);

    // Makes the list show `keys` in this order (keys are unique). `make`
    // builds the row of the key at an index; `refresh` updates a kept row.
    void setRows(const QStringList& keys, const std::function<QWidget*(qsizetype index)>& make,
                 const std::function<void(QWidget* row, qsizetype index)>& refresh);

    qsizetype count() const { return order.size(); }
    // The row of `key`, or nullptr.
    QWidget* row(const QString& key) const { return rows.value(key); }
    // The rows in list order.
    QList<QWidget*> orderedRows() const;
    // The caption shown while there are no rows.
    QLabel* emptyLabel() const { return empty; }
    // The rows with their dividers.
    QWidget* rowsView() const { return body; }

private:
    QLabel* empty;
    QWidget* body;
    QVBoxLayout* column;
    QStringList order;
    QHash<QString, QWidget*> rows;
    QList<QWidget*> dividers;
};
