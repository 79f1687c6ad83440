#pragma once

#include "design/NativeCheckbox.h"
#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>

class CleanupItemList;
class CleanupItemRow;
class KVAnimation;
class KVElidedLabel;
class KVNumericText;
class QAbstractButton;
class QVBoxLayout;
struct DesktopActions;

// One category of the clean-up results: a header with the tri-state checkbox
// of the whole category, the badge, "Old Downloads · 3 downloads" over the
// category's rule, the size of its selection (of all its items when none is
// selected) and a chevron; the whole header but the checkbox expands or
// collapses the item rows below it.
//
// setItems() updates the header and the rows in place (CleanupItemList):
// rows whose item is still there keep their widget and only change what
// differs; rows whose item left are removed. The expansion belongs to the caller: a click on the
// header calls onExpandedChange with the new value, and setExpanded() shows it.
class CleanupCategoryRow : public QWidget {
    Q_OBJECT

public:
    CleanupCategoryRow(CleanCategory category, const QList<CleanItem>& items, bool isExpanded,
                       const DesktopActions& actions, QWidget* parent = nullptr);
    ~CleanupCategoryRow() override;

    std::function<void()> onToggleCategory;
    std::function<void(const QUuid&)> onToggleItem;
    std::function<void(const CleanItem&)> onExclude;
    std::function<void(bool)> onExpandedChange;

    void setItems(const QList<CleanItem>& items);
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded; }
    CleanCategory category() const { return shownCategory; }

    // "Old Downloads · 3 downloads", "Heavy Files · 1 file".
    static QString titleLine(CleanCategory category, qsizetype count);
    // off with nothing selected, on with everything (and at least one item),
    // mixed in between.
    static NativeCheckbox::State checkboxState(qsizetype selected, qsizetype count);
    // The size shown: of the selection when anything is selected, else of all
    // items, with its colour.
    static QString sizeText(qsizetype selected, qint64 selectedBytes, qint64 totalBytes);
    static QColor sizeColor(qsizetype selected);

    // The parts, for tests.
    NativeCheckbox* checkbox() const { return box; }
    QAbstractButton* expandButton() const { return expander; }
    KVElidedLabel* titleLabel() const { return title; }
    KVNumericText* sizeLabel() const { return size; }
    CleanupItemList* itemsColumn() const { return itemList; }
    // The row of the item with `id` once made (see CleanupItemList), or nullptr.
    CleanupItemRow* itemRow(const QUuid& id) const;
    // The rows made so far.
    qsizetype itemRowCount() const;

private:
    void updateHeader(const QList<CleanItem>& items);

    CleanCategory shownCategory;
    bool expanded;
    NativeCheckbox* box;
    QAbstractButton* expander;
    KVElidedLabel* title;
    KVNumericText* size;
    KVAnimation* chevronTurn;
    CleanupItemList* itemList;
};
