#include "screens/cleanup/RowsNearScreen.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
// How far above and below the visible part rows are made ahead of time, at
// the least.
constexpr int minimumLookAhead = 600;
} // namespace

RowsNearScreen::RowsNearScreen(QWidget* watchedList, int rowHeight, MakeRows makeRows)
    : QObject(watchedList), list(watchedList), height(std::max(1, rowHeight)), make(std::move(makeRows))
{
    watchedList->installEventFilter(this);
}

void RowsNearScreen::setCount(qsizetype count)
{
    rows = count;
    makeSoon();
}

void RowsNearScreen::makeNow()
{
    scheduled = false;
    if (!list->isVisible() || rows <= 0)
        return;
    const QRect visible = list->visibleRegion().boundingRect();
    if (visible.isEmpty())
        return;
    const int ahead = std::max(minimumLookAhead, visible.height());
    const qsizetype first = std::max(0, (visible.top() - ahead) / height);
    const qsizetype last = std::min<qsizetype>(rows - 1, (visible.bottom() + ahead) / height);
    if (first <= last)
        make(first, last);
}

void RowsNearScreen::makeSoon()
{
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(0, this, [this] { makeNow(); });
}

void RowsNearScreen::watchScrollArea()
{
    if (scrollArea)
        return;
    for (QWidget* ancestor = list->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
            scrollArea = area;
            // The rows are made before the scrolled part is painted.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeNow(); });
            return;
        }
    }
}

bool RowsNearScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list) {
        switch (event->type()) {
        case QEvent::Show:
            watchScrollArea();
            makeNow();
            break;
        case QEvent::Resize:
            makeNow();
            break;
        case QEvent::Move:
        case QEvent::Paint:
            // A move of the list, or a part of it shown by anything else (a
            // taller window): the rows follow as soon as the loop runs.
            makeSoon();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
