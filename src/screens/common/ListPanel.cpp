#include "ListPanel.h"

#include "screens/common/ScreenParts.h"

#include "design/KVPanel.h"
#include "design/KVSkeletonRows.h"

#include <QVBoxLayout>

ListPanel::ListPanel(QWidget* rows, int skeletonInset, QWidget* parent)
    : QWidget(parent), list(rows), skeletonRows(new KVSkeletonRows(4)), skeletonArea(new QWidget)
{
    auto* body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* inset = new QVBoxLayout(skeletonArea);
    inset->setContentsMargins(skeletonInset, skeletonInset, skeletonInset, skeletonInset);
    inset->addWidget(skeletonRows);
    column->addWidget(list);
    column->addWidget(skeletonArea);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KVPanel(false, 8, body));
}

void ListPanel::showRows()
{
    clearEmpty();
    skeletonArea->hide();
    list->show();
}

void ListPanel::showSkeleton()
{
    clearEmpty();
    list->hide();
    skeletonArea->show();
}

void ListPanel::showEmpty(const EmptyStateContent& content, std::function<void()> action)
{
    list->hide();
    skeletonArea->hide();
    if (emptyShown == content)
        return;
    clearEmpty();
    emptyShown = content;
    empty = ScreenParts::emptyState(content, std::move(action));
    column->addWidget(empty);
}

void ListPanel::clearEmpty()
{
    delete empty;
    empty = nullptr;
    emptyShown.reset();
}
