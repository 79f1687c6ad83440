/*
 * Lists the stored exclusion rules and adds new ones from a file dialog or a typed extension.
 * Additions and removals go to the ExclusionStore, and its rulesChanged signal leads back to
 * showRules(), so the handlers never edit the list themselves. The dialog sits behind a chooser
 * function that receives a callback, which lets the choice arrive long after the click. The store
 * is held by reference and must outlive the pane.
 */
#include "settings/ExclusionsSettingsPane.h"

#include "settings/ExclusionRuleRow.h"
#include "settings/SettingsRowList.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsTexts.h"

#include "design/KVSecondaryButtonStyle.h"
#include "engine/stores/ExclusionStore.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts the widgets side by side at the left; the stretch after them takes the spare width. They
// become children of the row, which then owns them.
QWidget* buttonRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    line->addStretch(1);
    return row;
}

} // namespace

ExclusionsSettingsPane::ExclusionsSettingsPane(ExclusionStore& exclusionStore, Chooser chooseFiles,
                                               const Clock& paneClock, QWidget* parent)
    : SettingsForm(parent), exclusions(exclusionStore), chooser(std::move(chooseFiles)), clock(paneClock),
      ruleList_(
          new SettingsRowList(QStringLiteral("Nothing is excluded. Use \u201cExclude from Future Scans\u201d in a "
                                             "file's context menu, or add files, folders and extensions here."))),
      addFilesButton_(new QPushButton(QStringLiteral("Add Files\u2026"))),
      addFolderButton_(new QPushButton(QStringLiteral("Add Folder\u2026"))), extensionField_(new QLineEdit),
      addExtensionButton_(new QPushButton(QStringLiteral("Add Extension")))
{
    for (QPushButton* button : {addFilesButton_, addFolderButton_, addExtensionButton_})
        KVSecondaryButtonStyle::apply(button);
    SettingsSection* rules = addSection(QStringLiteral("Excluded from Cleanup and Large Files"));
    rules->addRow(ruleList_);
    rules->setFooter(QStringLiteral("Excluded items never appear in results, even after a rescan."));

    SettingsSection* add = addSection(QStringLiteral("Add"));
    add->addRow(buttonRow({addFilesButton_, addFolderButton_}));
    extensionField_->setPlaceholderText(QStringLiteral("File extension, e.g. sketch"));
    extensionField_->setAccessibleName(QStringLiteral("File extension, e.g. sketch"));
    extensionField_->setClearButtonEnabled(false);
    add->addRow(buttonRow({extensionField_, addExtensionButton_}));
    extensionField_->setMinimumWidth(220);

    connect(addFilesButton_, &QPushButton::clicked, this, [this] { addFromOpenPanel(ExclusionRule::Kind::file); });
    connect(addFolderButton_, &QPushButton::clicked, this, [this] { addFromOpenPanel(ExclusionRule::Kind::folder); });
    connect(addExtensionButton_, &QPushButton::clicked, this, &ExclusionsSettingsPane::addExtension);
    connect(extensionField_, &QLineEdit::returnPressed, this, &ExclusionsSettingsPane::addExtension);
    connect(extensionField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { addExtensionButton_->setEnabled(SettingsTexts::canAddExtension(text)); });
    // The field starts empty and has not emitted textChanged yet, so the first state is set by
    // hand.
    addExtensionButton_->setEnabled(false);

    showRules();
    connect(&exclusionStore, &ExclusionStore::rulesChanged, this, &ExclusionsSettingsPane::showRules);
}

// Returns as soon as the dialog is on screen. `chosen` runs later, when the user accepts, and not
// at all when the dialog is cancelled.
void ExclusionsSettingsPane::openPanel(QWidget* parent, ExclusionRule::Kind kind, const std::optional<FilePath>& home,
                                       ChosenPaths chosen)
{
    const bool files = kind == ExclusionRule::Kind::file;
    auto* dialog = new QFileDialog(parent);
    // Nothing waits for the dialog or keeps a pointer to it, so it frees itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(files ? QStringLiteral("Choose files Kuvro should never recommend.")
                                 : QStringLiteral("Choose folders Kuvro should never recommend."));
    // Qt's own dialog, whose read-only mode is known to hold (a desktop's
    // dialog may offer to rename or delete files); for folders it is also
    // the one that takes several at once.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Choosing only: the model refuses renames, drops and deletions, which
    // turns off the Delete key and the context menu's Rename and Delete.
    dialog->setOption(QFileDialog::ReadOnly);
    // Without a home folder the dialog starts at the root. Paths are turned from bytes to text
    // here and back with encodeName() when chosen, as FilePath is built from the file system's own
    // bytes.
    dialog->setDirectory(QFile::decodeName(home ? home->native() : QByteArrayLiteral("/")));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Exclude"));
    dialog->setFileMode(files ? QFileDialog::ExistingFiles : QFileDialog::Directory);
    if (!files) {
        dialog->setOption(QFileDialog::ShowDirsOnly);
        // Directory mode selects a single folder, so the views are switched to extended selection
        // directly. This has to follow setFileMode(), which sets the selection mode itself. The
        // views are found by the object names Qt gives them; if a name is not found, that view is
        // skipped and keeps single selection.
        for (auto* view :
             {static_cast<QAbstractItemView*>(dialog->findChild<QListView*>(QStringLiteral("listView"))),
              static_cast<QAbstractItemView*>(dialog->findChild<QTreeView*>(QStringLiteral("treeView")))}) {
            if (view)
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    // The read-only mode leaves creating folders on (the model makes them
    // anyway): the button goes, which also leaves "New Folder" out of the
    // context menu, and so does its action.
    if (auto* newFolder = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    if (auto* newFolder = dialog->findChild<QAction*>(QStringLiteral("qt_new_folder_action")))
        newFolder->setEnabled(false);
    // `chosen` is copied into the handler because openPanel() has returned by the time it runs.
    // With the dialog as context, the connection ends with it.
    connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList& selected) {
        QList<FilePath> paths;
        for (const QString& path : selected)
            paths << FilePath(QFile::encodeName(path));
        chosen(paths);
    });
    dialog->open();
}

// Binds the start folder to openPanel(), giving a function of the Chooser type. The folder is kept
// in the closure and passed by reference, so the chooser can be used again and again.
ExclusionsSettingsPane::Chooser ExclusionsSettingsPane::panelFrom(std::optional<FilePath> home)
{
    return [home = std::move(home)](QWidget* parent, ExclusionRule::Kind kind, ChosenPaths chosen) {
        openPanel(parent, kind, home, std::move(chosen));
    };
}

void ExclusionsSettingsPane::remove(const QUuid& id)
{
    // The row is not taken out here; that follows from rulesChanged and showRules().
    exclusions.remove(id);
}

void ExclusionsSettingsPane::addFromOpenPanel(ExclusionRule::Kind kind)
{
    // Extensions are typed, not picked from a dialog. Returning here also means that below, a kind
    // other than file is a folder.
    if (kind == ExclusionRule::Kind::fileExtension)
        return;
    // The pane may be gone by the time the dialog closes.
    QPointer<ExclusionsSettingsPane> self(this);
    chooser(window(), kind, [self, kind](const QList<FilePath>& paths) {
        if (!self)
            return;
        for (const FilePath& path : paths) {
            const QDateTime now = self->clock.now();
            // Each path becomes a rule of its own, so choosing three files makes three add()
            // calls.
            self->exclusions.add(kind == ExclusionRule::Kind::file ? ExclusionRule::file(path, now)
                                                                   : ExclusionRule::folder(path, now));
        }
    });
}

void ExclusionsSettingsPane::addExtension()
{
    const QString text = extensionField_->text();
    // Return in the field comes here even while the button is disabled, so the text is checked
    // again.
    if (!SettingsTexts::canAddExtension(text))
        return;
    exclusions.add(ExclusionRule::fileExtension(text, clock.now()));
    // Clearing emits textChanged, which sets the button's state anew for the empty field.
    extensionField_->clear();
}

void ExclusionsSettingsPane::showEvent(QShowEvent* event)
{
    SettingsForm::showEvent(event);
    showRules(); // the ages are those of the day the pane is shown
}

// Runs at construction, on each change of the store and whenever the pane is shown. It hands the
// list one key per rule, in store order, with one function that makes a row and one that refreshes
// it.
void ExclusionsSettingsPane::showRules()
{
    const QList<ExclusionRule>& rules = exclusions.rules();
    const QDateTime now = clock.now();
    // Keys are the identifiers; a stored list that repeats one still gets a
    // row per rule.
    QStringList keys;
    keys.reserve(rules.size());
    QHash<QUuid, int> seen;
    for (const ExclusionRule& rule : rules) {
        // A missing entry starts at 0, and the increment comes after the read. An identifier A
        // found three times gives the keys A, A#1 and A#2, so keys stay distinct and the first is
        // unchanged by later repeats.
        const int repeat = seen[rule.id()]++;
        keys << rule.id().toString(QUuid::WithoutBraces) + (repeat ? QStringLiteral("#%1").arg(repeat) : QString());
    }
    // Rows are made as they come into sight, from the rules as they are then.
    ruleList_->setRows(
        keys,
        [this, now](qsizetype i) {
            // The rule is looked up by position when the row is made, so i must still match the
            // store; running showRules() on rulesChanged keeps the two in step. `now` is the time
            // of this showRules() call, so rows made later count their ages from the same moment
            // as the others.
            auto* row = new ExclusionRuleRow(exclusions.rules().at(i), now);
            connect(row, &ExclusionRuleRow::removeRequested, this, &ExclusionsSettingsPane::remove);
            return row;
        },
        [this, now](QWidget* row, qsizetype i) {
            // The cast relies on the list handing back rows made by the function above, which are
            // all ExclusionRuleRow objects.
            static_cast<ExclusionRuleRow*>(row)->setRule(exclusions.rules().at(i), now);
        });
}

QLabel* ExclusionsSettingsPane::emptyText() const
{
    return ruleList_->emptyLabel();
}
