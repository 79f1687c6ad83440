#pragma once

#include "screens/common/ClickableRow.h"
#include "screens/common/DesktopActions.h"

#include "measurement/LargeFile.h"

#include <QDateTime>
#include <QMenu>

#include <functional>
#include <optional>

class KVElidedLabel;
class KVNumericText;
class NativeCheckbox;
class QLabel;

// One entry of the Large Files list: a checkbox, the file's icon, its name
// over where it lives, how old and what kind it is, and its size (in the
// safe colour while ticked). A click ticks or unticks it, a double click
// opens the file and leaves the tick as it was, and the context menu opens,
// shows in its folder, copies the path of, excludes or asks to move the file
// to the Trash. setInputs() updates it in place.
//
// The menu's actions act on the file the row showed when the menu opened.
class LargeFileRow : public ClickableRow {
    Q_OBJECT

public:
    LargeFileRow(DesktopActions desktop, std::optional<FilePath> home, QWidget* parent = nullptr);

    void setInputs(const LargeFile& file, bool isSelected, const QDateTime& now);

    const LargeFile& file() const { return *shown; }
    bool isTicked() const { return ticked; }

    // Each is called with the file the row showed when the user acted.
    std::function<void(const LargeFile&)> onToggle;
    std::function<void(const LargeFile&)> onExclude;
    std::function<void(const LargeFile&)> onTrash;

    // The parts, for tests.
    NativeCheckbox* checkbox() const { return box; }
    KVElidedLabel* nameLabel() const { return name; }
    KVElidedLabel* subtitleLabel() const { return subtitle; }
    KVNumericText* sizeText() const { return size; }

private:
    void buildMenu(QMenu& menu) const;

    DesktopActions desktop;
    std::optional<FilePath> home;
    std::optional<LargeFile> shown;
    bool ticked = false;
    NativeCheckbox* box;
    QLabel* icon;
    KVElidedLabel* name;
    KVElidedLabel* subtitle;
    KVNumericText* size;
};
