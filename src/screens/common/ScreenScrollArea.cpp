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
    verticalScrollBar()->installEventFilter(this);
}

bool ScreenScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        overlayIndicator();
    return QScrollArea::eventFilter(watched, event);
}

void ScreenScrollArea::overlayIndicator()
{
    // The area takes the indicator's width from the viewport while it shows;
    // a margin of minus that width gives it back, and the indicator, laid
    // over the viewport, covers the column's margin.
    const QScrollBar* indicator = verticalScrollBar();
    const int reach = indicator->isVisibleTo(this) ? indicator->sizeHint().width() : 0;
    setViewportMargins(0, 0, -reach, 0);
    // Over the viewport, not under it.
    if (reach > 0)
        verticalScrollBar()->parentWidget()->raise();
}
