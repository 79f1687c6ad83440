/*
 * Stacks the rows, a skeleton and an empty state in one column and shows one at a time. The
 * constructor picks none of them; showRows(), showSkeleton() and showEmpty() do. The rows and
 * skeleton are hidden and shown again, while the empty state is built on demand and deleted when
 * another view replaces it.
 */
#include "ListPanel.h"

#include "screens/common/ScreenParts.h"

#include "design/KVPanel.h"
#include "design/KVSkeletonRows.h"

#include <QVBoxLayout>

ListPanel::ListPanel(QWidget* rows, int skeletonInset, QWidget* parent)
    : QWidget(parent), rows_(rows), skeleton_(new KVSkeletonRows(4)), skeletonArea(new QWidget)
{
    auto* body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* inset = new QVBoxLayout(skeletonArea);
    inset->setContentsMargins(skeletonInset, skeletonInset, skeletonInset, skeletonInset);
    inset->addWidget(skeleton_);
    column->addWidget(rows_);
    column->addWidget(skeletonArea);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KVPanel(false, 8, body));
}

void ListPanel::showRows()
{
    clearEmpty();
    skeletonArea->hide();
    rows_->show();
}

void ListPanel::showSkeleton()
{
    clearEmpty();
    rows_->hide();
    skeletonArea->show();
}

void ListPanel::showEmpty(const EmptyStateContent& content, std::function<void()> action)
{
    rows_->hide();
    skeletonArea->hide();
    // With no empty state up, emptyShown holds no value and so equals no content.
    if (emptyShown == content)
        return;
    clearEmpty();
    emptyShown = content;
    emptyState_ = ScreenParts::emptyState(content, std::move(action));
    column->addWidget(emptyState_);
}

void ListPanel::clearEmpty()
{
    // Deleting the widget also takes it out of the column.
    delete emptyState_;
    emptyState_ = nullptr;
    emptyShown.reset();
}
