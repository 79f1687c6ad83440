#pragma once

#include "engine/models/CleanItem.h"
#include "screens/common/ClickableRow.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class KVElidedLabel;
class NativeCheckbox;
class QLabel;
class QMenu;
struct DesktopActions;

// One found item in the clean-up results: its checkbox, its name over the
// detail line (folder · modification date · reason), and its size. A click
// toggles the selection, a double click opens the item and leaves the
// selection as it was; the context menu offers "Open", "Show in Folder",
// "Copy Path" and "Exclude from Cleanup", acting on the item the menu was
// opened for. The tooltip is the item's full path.
//
// setItem() changes only what differs, so the results view can pass every
// row its item again after each toggle without cost for the rows that stayed.
class CleanupItemRow : public ClickableRow {
    Q_OBJECT

public:
    CleanupItemRow(const CleanItem& item, const DesktopActions& actions, QWidget* parent = nullptr);

    std::function<void()> onToggle;
    // Called with the item the context menu was opened for.
    std::function<void(const CleanItem&)> onExclude;

    void setItem(const CleanItem& item);
    const CleanItem& item() const { return shown; }

    // "~/Downloads · Modified Mar 4, 2025 · Not opened in 45 days"; without a
    // modification date, folder and reason only.
    static QString detailLine(const CleanItem& item, const std::optional<FilePath>& home);
    static QString detailLine(const CleanItem& item);
    // name, size and detail line, joined by ", ".
    static QString accessibleText(const CleanItem& item, const QString& detail);
    static QColor sizeColor(bool selected);

    // The parts, for tests.
    NativeCheckbox* checkbox() const { return box; }
    KVElidedLabel* nameLabel() const { return name; }
    KVElidedLabel* detailLabel() const { return detail; }
    QLabel* sizeLabel() const { return size; }

private:
    void showSelection(bool selected);
    void fillMenu(QMenu& menu) const;

    CleanItem shown;
    const DesktopActions& desktop;
    NativeCheckbox* box;
    KVElidedLabel* name;
    KVElidedLabel* detail;
    QLabel* size;
};
