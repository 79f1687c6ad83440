#include "screens/common/ScreenScrollArea.h"

#include "design/KVScrollIndicators.h"

#include <QEvent>
#include <QScrollBar>

ScreenScrollArea::ScreenScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    KVScrollIndicators::apply(this);
    // No focus stop of its own: Tab reaches the controls inside, which scroll into view.
    setFocusPolicy(Qt::NoFocus);
    // The indicator keeps its place whether or not there is anything to
    // scroll, laid over the viewport's right edge (a margin of minus its
    // width gives the viewport the whole width back): the area never lays
    // its viewport out anew when scrolling starts or stops. With nothing to
    // scroll it draws nothing.
    QScrollBar* indicator = verticalScrollBar();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setViewportMargins(0, 0, -indicator->sizeHint().width(), 0);
    indicator->parentWidget()->raise();
    indicator->installEventFilter(this);
    connect(indicator, &QScrollBar::rangeChanged, indicator, [indicator] { indicator->update(); });
}

bool ScreenScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Paint) {
        const QScrollBar* indicator = verticalScrollBar();
        if (indicator->maximum() <= indicator->minimum())
            return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
