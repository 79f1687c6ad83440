#pragma once

#include "screens/common/EmptyStateContent.h"

#include <QWidget>

#include <functional>
#include <optional>

class KVSkeletonRows;
class QVBoxLayout;

// The panel (not hoverable, padding 8) that holds a screen's list: the list
// itself (a RowListView), four skeleton rows while the list loads (inset by
// `skeletonInset` on every side), or an empty state in place of the rows.
class ListPanel : public QWidget {
    Q_OBJECT

public:
    ListPanel(QWidget* rows, int skeletonInset, QWidget* parent = nullptr);

    QWidget* rows() const { return rows_; }
    KVSkeletonRows* skeleton() const { return skeleton_; }
    // The empty state shown, or nullptr.
    QWidget* emptyState() const { return emptyState_; }

    void showRows();
    void showSkeleton();
    // Shows `content`; its button calls `action`. The same content as before
    // keeps the state shown (and its old action).
    void showEmpty(const EmptyStateContent& content, std::function<void()> action);

private:
    void clearEmpty();

    QVBoxLayout* column;
    QWidget* rows_;
    KVSkeletonRows* skeleton_;
    // The skeleton rows with their inset.
    QWidget* skeletonArea;
    QWidget* emptyState_ = nullptr;
    std::optional<EmptyStateContent> emptyShown;
};
