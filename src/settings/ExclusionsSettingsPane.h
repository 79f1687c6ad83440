#pragma once

#include "settings/SettingsForm.h"

#include "engine/models/ExclusionRule.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class ExclusionStore;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsRowList;

// The "Exclusions" pane: the user's exclusion rules, newest first, each with
// a "Remove" button, and the ways to add rules: files or folders chosen in a
// file dialog, and extensions typed into a field. Works directly on the
// shared store, so rules added elsewhere show here at once; the list is
// updated in place.
class ExclusionsSettingsPane : public SettingsForm {
    Q_OBJECT

public:
    // Receives the chosen paths, in the dialog's order (never called when
    // the user cancels).
    using ChosenPaths = std::function<void(const QList<FilePath>& paths)>;
    // Asks the user for files (kind file) or folders (kind folder) to
    // exclude, without blocking, and hands them to the callback.
    using Chooser = std::function<void(QWidget* parent, ExclusionRule::Kind kind, ChosenPaths chosen)>;

    // `chooser` asks for the files and folders to exclude (panelFrom() in the
    // application); `clock` dates the rules added here and the rows' ages.
    ExclusionsSettingsPane(ExclusionStore& exclusions, Chooser chooser, const Clock& clock, QWidget* parent = nullptr);

    // The file dialog, window-modal on `parent`: several files, or folders.
    // It starts in `home` ("/" without one) and only chooses: it creates,
    // renames and deletes nothing (read-only, no "New Folder", its Delete key
    // and its context menu's writing entries do nothing). Qt's own dialog on
    // every desktop, so that holds whatever the desktop's dialogs allow.
    static void openPanel(QWidget* parent, ExclusionRule::Kind kind, const std::optional<FilePath>& home,
                          ChosenPaths chosen);
    // openPanel() starting in `home`, as the pane's chooser.
    static Chooser panelFrom(std::optional<FilePath> home);

    // A row's "Remove": every rule with `id` leaves the store.
    void remove(const QUuid& id);
    // "Add Files…" (file) and "Add Folder…" (folder): one rule per chosen path.
    void addFromOpenPanel(ExclusionRule::Kind kind);
    // "Add Extension" and Return in the field: the field's text as an
    // extension rule; the field is emptied, whether or not the store took the
    // rule. Nothing happens while the text holds only "." and " ". Return in
    // the field does this only: no button of the pane is auto-default
    // (DeliberateKeys), so it opens no file dialog.
    void addExtension();

    QLabel* emptyText() const;
    SettingsRowList* ruleList() const { return ruleList_; }
    QPushButton* addFilesButton() const { return addFilesButton_; }
    QPushButton* addFolderButton() const { return addFolderButton_; }
    QLineEdit* extensionField() const { return extensionField_; }
    QPushButton* addExtensionButton() const { return addExtensionButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRules();

    ExclusionStore& exclusions;
    Chooser chooser;
    const Clock& clock;
    SettingsRowList* ruleList_;
    QPushButton* addFilesButton_;
    QPushButton* addFolderButton_;
    QLineEdit* extensionField_;
    QPushButton* addExtensionButton_;
};
