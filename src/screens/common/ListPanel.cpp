#include "ListPanel.h"

#include "screens/common/ScreenParts.h"

#include "design/KVPanel.h"
#include "design/KVSkeletonRows.h"

#include <QVBoxLayout>

ListPanel::ListPanel(QWidget* rows, QWidget* parent) : QWidget(parent), list(rows)
{
    auto* body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    skeletonRows = new KVSkeletonRows(4);
    column->addWidget(list);
    column->addWidget(skeletonRows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KVPanel(false, 8, body));
}

void ListPanel::showRows()
{
    clearEmpty();
    skeletonRows->hide();
    list->show();
}

void ListPanel::showSkeleton()
{
    clearEmpty();
    list->hide();
    skeletonRows->show();
}

void ListPanel::showEmpty(const EmptyStateContent& content, std::function<void()> action)
{
    list->hide();
    skeletonRows->hide();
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
