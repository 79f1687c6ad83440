#pragma once

#include "design/KVSheetCard.h"
#include "measurement/StorageCategory.h"
#include "measurement/StorageCategoryDetail.h"
#include "screens/common/DesktopActions.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class ClickableRow;
class KVEmptyState;
class KVPanel;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One storage category in a sheet: its badge, title and size, the folders it
// sums (each with "Reveal"), and the largest direct subfolders and largest
// files the last measurement kept for it (the first 8 of each). An item row
// shows its folder on a double click and offers "Show in Folder" and "Copy
// Path" in its context menu. For the applications category, "Open Apps tab"
// (openAppsRequested). "Done" and Escape ask to close it (closeRequested).
//
// The category is fixed for the sheet's life; setInputs() follows a running
// measurement in place (size, lists, placeholder).
class StorageCategoryDetailSheet : public KVSheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 556;
    static constexpr int shownItems = 8;
    static inline const QString hint = QStringLiteral("Double-click an item to show it in its folder.");

    StorageCategoryDetailSheet(StorageCategory category, qint64 bytes,
                               const std::optional<StorageCategoryDetail>& detail, bool isMeasuring,
                               DesktopActions actions, std::optional<FilePath> home, QWidget* parent = nullptr);

    void setInputs(qint64 bytes, const std::optional<StorageCategoryDetail>& detail, bool isMeasuring);

    StorageCategory category() const { return category_; }
    // The colour of a category's badge.
    static QColor color(StorageCategory category);
    // Whether the two lists show (else the placeholder): a detail with at
    // least one item in either list.
    static bool showsLists(const std::optional<StorageCategoryDetail>& detail);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* sizeLabel() const { return sizeLabel_; }
    QPushButton* openAppsButton() const { return openAppsButton_; }
    QPushButton* doneButton() const { return doneButton_; }
    const QList<QPushButton*>& revealButtons() const { return revealButtons_; }
    QWidget* listsView() const { return listsView_; }
    // The placeholder shown in place of the lists (none before it was first needed).
    KVEmptyState* placeholder() const { return placeholder_; }
    QWidget* placeholderView() const;
    // The rows of "Largest folders" and "Largest files".
    const QList<ClickableRow*>& folderRows() const { return folderRows_; }
    const QList<ClickableRow*>& fileRows() const { return fileRows_; }
    QLabel* emptyFoldersText() const { return emptyFoldersText_; }
    QLabel* emptyFilesText() const { return emptyFilesText_; }

signals:
    void closeRequested();
    void openAppsRequested();

private:
    QWidget* makeHeader();
    QWidget* makeLocations();
    QWidget* makeItemColumn(const QString& heading, QVBoxLayout*& list, QLabel*& emptyText);
    ClickableRow* makeItemRow(const MeasuredItem& item);
    void showItems(const QList<MeasuredItem>& items, QVBoxLayout* list, QLabel* emptyText, QList<ClickableRow*>& rows);

    StorageCategory category_;
    DesktopActions itemActions;
    // Written as "~" in the paths shown.
    std::optional<FilePath> home;
    QLabel* titleLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QPushButton* openAppsButton_ = nullptr;
    QList<QPushButton*> revealButtons_;
    QWidget* listsView_ = nullptr;
    QVBoxLayout* folderList = nullptr;
    QVBoxLayout* fileList = nullptr;
    QLabel* emptyFoldersText_ = nullptr;
    QLabel* emptyFilesText_ = nullptr;
    QList<ClickableRow*> folderRows_;
    QList<ClickableRow*> fileRows_;
    KVPanel* placeholderView_ = nullptr;
    KVEmptyState* placeholder_ = nullptr;
    bool emptyForMeasuring = false;
    QPushButton* doneButton_ = nullptr;
};
