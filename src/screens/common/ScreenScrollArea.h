#pragma once

#include <QScrollArea>

// The vertical scroll area of a screen's column. Its scroll indicator lies
// over the column's right margin instead of taking room from it, and shows
// only while there is something to scroll: the column keeps its width
// whether the indicator shows or not, so a part that grows (a list revealed,
// rows arriving) never makes the rest of the column lay itself out anew.
class ScreenScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit ScreenScrollArea(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
