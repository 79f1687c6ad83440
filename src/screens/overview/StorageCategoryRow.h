#pragma once

#include "measurement/StorageComposition.h"
#include "screens/common/ClickableRow.h"

#include <QString>

class KVIconBadge;
class KVNumericText;
class KVProgressBar;
class QLabel;

// One row of the disk's composition (a storage category, the rest of the
// used space or the free space): its badge, title, detail (full form only),
// "Measuring" while it is measured, its size, its share of the disk and a bar
// of that share under the title. Compact on the Overview (no detail, 8
// points above and below), full on the Storage screen (12 points).
//
// A selectable row emits selected() on a click, Space or Return on the
// focused row and the accessible Press, and a chevron ends the line; any
// other row only shows the hover highlight. Read as one element: "Documents,
// 12.4 GB, 3% of the disk", with the hint "Shows details" when selectable.
//
// A new row value updates the texts in place; the size rolls to its new
// value, so a category that grows while it is measured counts up.
class StorageCategoryRow : public ClickableRow {
    Q_OBJECT

public:
    static constexpr int compactPadding = 8;
    static constexpr int fullPadding = 12;
    static constexpr int sidePadding = 8;
    static constexpr int shareWidth = 48;
    // The bar starts under the title: the badge (22) and the spacing (8).
    static constexpr int barIndent = 30;

    StorageCategoryRow(const StorageComposition::Row& row, bool compact, bool selectable = false,
                       QWidget* parent = nullptr);

    void setRow(const StorageComposition::Row& row);
    const StorageComposition::Row& row() const { return row_; }
    // Whether the row can be selected (and with it the chevron and hint).
    void setSelectable(bool selectable);
    bool isSelectable() const { return isSelectable_; }
    bool isCompact() const { return isCompact_; }

    // The row's accessible name: title, size and share of the disk.
    static QString accessibilityLabel(const StorageComposition::Row& row);
    // "Shows details" for a selectable row, else empty.
    static QString accessibilityHint(bool selectable);
    // Points above and below the content.
    static int verticalPadding(bool compact);
    // The detail line shows only in the full form, for a row that has one.
    static bool showsDetail(const StorageComposition::Row& row, bool compact);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* detailLabel() const { return detailLabel_; }
    QLabel* measuringLabel() const { return measuringLabel_; }
    KVNumericText* sizeText() const { return sizeText_; }
    QLabel* shareLabel() const { return shareLabel_; }
    QLabel* chevron() const { return chevron_; }
    KVProgressBar* shareBar() const { return shareBar_; }

signals:
    // The user selected the row (only while it is selectable).
    void selected();

private:
    // Shows row_ in the row's parts.
    void showRow();
    void updateAccessibility();

    StorageComposition::Row row_;
    bool isCompact_;
    bool isSelectable_ = false;
    KVIconBadge* badge;
    QLabel* titleLabel_;
    QLabel* detailLabel_;
    QLabel* measuringLabel_;
    KVNumericText* sizeText_;
    QLabel* shareLabel_;
    QLabel* chevron_;
    KVProgressBar* shareBar_;
};
