#include "shell/RootTopBar.h"

#include "design/KVNavBar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QWindow>

RootTopBar::RootTopBar(KVNavTab selection, QWidget* parent) : QWidget(parent), m_navBar(new KVNavBar(selection, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    layout->setSpacing(0);
    layout->addWidget(m_navBar, 0, Qt::AlignVCenter);
    layout->addStretch(1);
}

void RootTopBar::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no child took reach here: the empty band.
    if (event->button() == Qt::LeftButton) {
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
