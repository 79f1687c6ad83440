#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <vector>

class KVAnimation;

// The figures of the rows of a painted list on their way to new values, as
// a row widget's KVProgressBar and KVNumericText would move them: a bar's
// fraction along KVMotion::fill, a figure's text rolling along KVMotion::fade.
//
// The delegate asks, as it paints a row, what to show for the row's values
// (shown()). Rows are followed as they are painted, through moves (by
// persistent index): a row painted for the first time shows its values at
// once; a row painted again with other values moves from what it showed.
// So rows out of sight never move, and a filter, a search or a new list
// (rows that are new to the list) shows at once. An empty text is no figure
// (for example "Measuring…" in its place): it neither rolls in nor out. Each
// step names the one row that moved (stepped()), so the list repaints it
// alone. With animations off every value shows at once.
//
// Usage (in a delegate's paint):
//   const RowFigureMotion::Shown shown = figures->shown(index, fraction, sizeText);
//   KVProgressBar::paint(painter, barRect, shown.fraction, color);
//   KVNumericText::paintRoll(painter, sizeRect, shown.previousText, sizeText, shown.roll, font, color, Qt::AlignRight);
class RowFigureMotion : public QObject {
    Q_OBJECT

public:
    // What to paint for a row now.
    struct Shown {
        double fraction;
        // The text rolling out (the same as the row's text at rest), and how
        // far the roll has come (1 at rest).
        QString previousText;
        double roll;
    };

    explicit RowFigureMotion(QObject* parent = nullptr);
    ~RowFigureMotion() override;

    Shown shown(const QModelIndex& index, double fraction, const QString& text);
    // Whether any row's figures are on their way.
    bool isMoving() const;

signals:
    void stepped(const QModelIndex& index);

private:
    struct Row {
        QPersistentModelIndex index;
        KVAnimation* fill;
        KVAnimation* roll;
        QString text;
        QString previousText;
        // When the row was last painted, in paints of this list.
        quint64 painted;
    };

    Row& rowOf(const QModelIndex& index, double fraction, const QString& text);
    void forgetRowsAtRest();

    std::vector<Row> rows;
    quint64 paints = 0;
    // Within shown(): a roll's first step taken there is painted with it.
    bool painting = false;
};
