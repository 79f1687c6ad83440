#pragma once

class QObject;

// Tells assistive technology what changed in a list of rows (RowListAccessible
// shows the rows themselves): the row that took the focus, rows whose values
// changed (their names and states are read again), and rows that came, went or
// moved (the rows are asked for again). Says nothing while no assistive
// technology listens.
class RowListAnnouncer {
public:
    // `rowsOf`: the object whose accessible children the rows are.
    explicit RowListAnnouncer(QObject* rowsOf) : list(rowsOf) {}

    void focused(int row) const;
    void changed(int first, int last) const;
    void reordered() const;

private:
    QObject* list;
};
