/*
 * Keeps the navigation bar level with the reading column as the band is resized, and hands a left
 * press on the empty band to the window system as a move.
 */
#include "shell/RootTopBar.h"

#include "design/KVContentColumn.h"
#include "design/KVNavBar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>

RootTopBar::RootTopBar(KVNavTab selection, QWidget* parent) : QWidget(parent), navBar_(new KVNavBar(selection, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    layout->setSpacing(0);
    layout->addWidget(navBar_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
}

int RootTopBar::leadingInset(int width)
{
    // A column starting at 10 gives 24, one starting at 150 gives 150.
    return std::max(KVContentColumn::contentRect(QSize(width, 0)).left(), static_cast<int>(horizontalInset));
}

void RootTopBar::resizeEvent(QResizeEvent* event)
{
    layout()->setContentsMargins(leadingInset(event->size().width()), verticalInset, horizontalInset, verticalInset);
    QWidget::resizeEvent(event);
}

void RootTopBar::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no child took reach here: the empty band.
    if (event->button() == Qt::LeftButton) {
        // The handle is null before the native window exists, and startSystemMove() returns false
        // where the platform can't move windows; QWidget then handles the press.
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
