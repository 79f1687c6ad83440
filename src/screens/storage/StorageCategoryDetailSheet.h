#pragma once

#include "design/KVSheetCard.h"
#include "measurement/StorageCategory.h"
#include "measurement/StorageCategoryDetail.h"
#include "screens/common/DesktopActions.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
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
// Path" in its context menu. For the applications category, "Open Apps tab".
// "Done" and Escape close it.
//
// The category is fixed for the sheet's life; setInputs() follows a running
// measurement in place (size, lists, placeholder).
class StorageCategoryDetailSheet : public KVSheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 556;
    static constexpr int shownItems = 8;
    static inline const QString hint = QStringLiteral("Double-click an item to show it in its folder.");

    StorageCategoryDetailSheet(StorageCategory category, qint64 bytes, const std::optional<StorageCategoryDetail>& detail,
                               bool isMeasuring, std::function<void()> onClose, std::function<void()> onOpenApps,
                               DesktopActions actions, QWidget* parent = nullptr);

    void setInputs(qint64 bytes, const std::optional<StorageCategoryDetail>& detail, bool isMeasuring);

    StorageCategory category() const { return shown; }
    // The colour of a category's badge.
    static QColor color(StorageCategory category);
    // Whether the two lists show (else the placeholder): a detail with at
    // least one item in either list.
    static bool showsLists(const std::optional<StorageCategoryDetail>& detail);

    QLabel* titleLabel() const { return title; }
    QLabel* sizeLabel() const { return size; }
    QPushButton* openAppsButton() const { return openApps; }
    QPushButton* doneButton() const { return done; }
    const QList<QPushButton*>& revealButtons() const { return reveals; }
    QWidget* listsView() const { return lists; }
    // The placeholder shown in place of the lists (none before it was first needed).
    KVEmptyState* placeholder() const { return empty; }
    QWidget* placeholderView() const;
    // The rows of "Largest folders" and "Largest files".
    const QList<ClickableRow*>& folderRows() const { return folderItems; }
    const QList<ClickableRow*>& fileRows() const { return fileItems; }
    QLabel* emptyFoldersText() const { return noFolders; }
    QLabel* emptyFilesText() const { return noFiles; }

private:
    QWidget* makeHeader(std::function<void()> onOpenApps);
    QWidget* makeLocations();
    QWidget* makeItemColumn(const QString& heading, QVBoxLayout*& list, QLabel*& emptyText);
    ClickableRow* makeItemRow(const MeasuredItem& item);
    void showItems(const QList<MeasuredItem>& items, QVBoxLayout* list, QLabel* emptyText,
                   QList<ClickableRow*>& rows);

    StorageCategory shown;
    DesktopActions actions;
    QLabel* title = nullptr;
    QLabel* size = nullptr;
    QPushButton* openApps = nullptr;
    QList<QPushButton*> reveals;
    QWidget* lists = nullptr;
    QVBoxLayout* folderList = nullptr;
    QVBoxLayout* fileList = nullptr;
    QLabel* noFolders = nullptr;
    QLabel* noFiles = nullptr;
    QList<ClickableRow*> folderItems;
    QList<ClickableRow*> fileItems;
    KVPanel* placeholderPanel = nullptr;
    KVEmptyState* empty = nullptr;
    bool emptyForMeasuring = false;
    QPushButton* done = nullptr;
};
