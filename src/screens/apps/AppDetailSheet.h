#pragma once

#include "screens/common/DesktopActions.h"

#include "design/KVSheetCard.h"
#include "measurement/InstalledApp.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The in-window sheet with one application's details: its icon, name and
// size; a table of its facts (version, size, location, last opened and, when
// it has one, its bundle identifier), each value selectable; and the buttons
// "Move to Trash…", "Show in Folder", "Open" and "Done". "Done" is the
// sheet's cancel button (Escape, a click beside the sheet); the sheet has no
// default button, so Return does nothing. It shows the application as it was
// when it was built.
class AppDetailSheet : public KVSheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 556;

    AppDetailSheet(const InstalledApp& app, DesktopActions desktop, std::optional<FilePath> home,
                   std::function<void()> onClose, std::function<void()> onUninstall, QWidget* parent = nullptr);

    const InstalledApp& app() const { return shown; }

    // The parts, for tests.
    QLabel* nameLabel() const { return name; }
    QLabel* sizeLabel() const { return size; }
    // Label and value of each fact, in order.
    const QList<QPair<QLabel*, QLabel*>>& factLabels() const { return facts; }
    QPushButton* uninstallButton() const { return uninstall; }
    QPushButton* showInFolderButton() const { return showInFolder; }
    QPushButton* openButton() const { return open; }
    QPushButton* doneButton() const { return done; }

private:
    QWidget* buildFacts(const std::optional<FilePath>& home);

    InstalledApp shown;
    DesktopActions desktop;
    QLabel* name = nullptr;
    QLabel* size = nullptr;
    QList<QPair<QLabel*, QLabel*>> facts;
    QPushButton* uninstall = nullptr;
    QPushButton* showInFolder = nullptr;
    QPushButton* open = nullptr;
    QPushButton* done = nullptr;
};
