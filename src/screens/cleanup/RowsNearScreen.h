#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// Makes a long list of equally high rows cheap to show: watches the list
// widget and asks for the rows whose place is on screen or near it (within a
// screen's height above and below), whenever the list is shown, resized,
// moved, painted or scrolled in its scrolling area. The list makes a row
// widget when asked and keeps it; asking again for a row it has is cheap.
//
// Usage: near = new RowsNearScreen(list, rowHeight, [this](qsizetype first, qsizetype last) { ... });
//        near->setCount(items.size());
class RowsNearScreen : public QObject {
    Q_OBJECT

public:
    using MakeRows = std::function<void(qsizetype first, qsizetype last)>;

    RowsNearScreen(QWidget* list, int rowHeight, MakeRows makeRows);

    void setCount(qsizetype count);
    qsizetype count() const { return rows; }
    int rowHeight() const { return height; }

    // Asks for the rows near the screen now, or once the event loop runs.
    void makeNow();
    void makeSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScrollArea();

    QWidget* list;
    int height;
    MakeRows make;
    qsizetype rows = 0;
    QPointer<QAbstractScrollArea> scrollArea;
    bool scheduled = false;
};
