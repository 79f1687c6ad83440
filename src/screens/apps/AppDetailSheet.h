#pragma once

#include "screens/common/DesktopActions.h"

#include "design/KVSheetCard.h"
#include "measurement/InstalledApp.h"

#include <QList>

#include <optional>

class QLabel;
class QPushButton;

// The in-window sheet with one application's details: its icon, name and
// size; a table of its facts (version, size, location, last opened and, when
// it has one, its bundle identifier), each value selectable; and the buttons
// "Move to Trash…" (uninstallRequested), "Show in Folder", "Open" and "Done"
// ("Open" and "Done" then ask to close: closeRequested). "Done" is the
// sheet's cancel button (Escape, a click beside the sheet); the sheet has no
// default button, so Return does nothing. It shows the application as it was
// when it was built.
class AppDetailSheet : public KVSheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 556;

    AppDetailSheet(const InstalledApp& app, DesktopActions desktop, const std::optional<FilePath>& home,
                   QWidget* parent = nullptr);

    const InstalledApp& app() const { return app_; }

    // The parts, for tests.
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* sizeLabel() const { return sizeLabel_; }
    // Label and value of each fact, in order.
    const QList<QPair<QLabel*, QLabel*>>& factLabels() const { return factLabels_; }
    QPushButton* uninstallButton() const { return uninstallButton_; }
    QPushButton* showInFolderButton() const { return showInFolderButton_; }
    QPushButton* openButton() const { return openButton_; }
    QPushButton* doneButton() const { return doneButton_; }

signals:
    void closeRequested();
    void uninstallRequested();

private:
    QWidget* buildFacts(const std::optional<FilePath>& home);

    InstalledApp app_;
    DesktopActions desktop;
    QLabel* nameLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QList<QPair<QLabel*, QLabel*>> factLabels_;
    QPushButton* uninstallButton_ = nullptr;
    QPushButton* showInFolderButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* doneButton_ = nullptr;
};
