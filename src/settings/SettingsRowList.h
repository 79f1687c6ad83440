#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// The rows of a list in a settings section, one per key, with a hairline
// between two rows; the rows are all alike in height. However long the list,
// only the rows in sight in the pane's scrolling area and a few screens'
// worth around them exist as widgets: the list is as tall as all its rows,
// and scrolling makes the rows that come into reach and drops those that
// leave it (a row holding the keyboard focus stays). So no stored list, of
// any length, costs more than a screenful of rows to show or to change.
//
// setRows() brings the list to a new set of keys in place: a row of a key
// that stays is kept (and refreshed), rows of new keys in reach are made,
// rows of keys that left are deleted; nothing else is rebuilt. While it has
// no rows it shows its empty text instead.
//
// While assistive technology is active every row is made, whatever is in
// sight: a screen reader reads the rows, in list order, as the children of
// rowsView() (SettingsRowsAccessible), and is told whenever rows come, go or
// change places there.
class SettingsRowList : public QWidget {
    Q_OBJECT

public:
    // Rows made beyond each end of the part in sight.
    static constexpr int spareRows = 30;

    explicit SettingsRowList(const QString& emptyText, QWidget* parent = nullptr);

    // Makes the list show `keys` in this order (keys are unique). `make`
    // builds the row of the key at an index; `refresh` updates a kept row
    // for the key at an index. Both are kept and called again as rows come
    // into reach, with the indexes of the keys last given.
    void setRows(const QStringList& keys, std::function<QWidget*(qsizetype index)> make,
                 std::function<void(QWidget* row, qsizetype index)> refresh);

    // All the keys' rows, made or not.
    qsizetype count() const { return order.size(); }
    // The row of `key` when it is made, or nullptr.
    QWidget* row(const QString& key) const { return made.value(key); }
    // The rows made, in list order.
    const QList<QWidget*>& orderedRows() const { return orderedRows_; }
    // The caption shown while there are no rows.
    QLabel* emptyLabel() const { return emptyLabel_; }
    // The rows with their dividers.
    QWidget* rowsView() const { return rowsView_; }
    // Where the row of `index` lies in rowsView(), made or not.
    QRect rowRect(qsizetype index) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Body;

    // Makes and places the rows in reach, drops the others; with
    // `refreshKept` the rows that were there already are refreshed.
    void placeRows(bool refreshKept = false);
    // The first and one past the last index in reach.
    std::pair<qsizetype, qsizetype> reach() const;
    void watchScrolling();
    void dropRow(const QString& key);
    int pitch() const;

    QLabel* emptyLabel_;
    QWidget* rowsView_;
    QStringList order;
    std::function<QWidget*(qsizetype)> makeRow;
    std::function<void(QWidget*, qsizetype)> refreshRow;
    QHash<QString, QWidget*> made;
    // The rows of `made`, in list order (as placeRows() last placed them).
    QList<QWidget*> orderedRows_;
    // The height of a row, from the first one made (0 before).
    int rowHeight = 0;
    // The viewport of the scrolling area the list lies in. The area itself
    // is not kept: its viewport still sends events while the area is being
    // destroyed, when it is no longer a scrolling area.
    QPointer<QWidget> viewport;
};
