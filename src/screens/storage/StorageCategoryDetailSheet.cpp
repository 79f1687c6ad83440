/*
 * Builds a sheet about one storage category and refreshes its figures in place. The constructor
 * makes the header, the locations, two item columns, an empty placeholder panel and the footer,
 * keeps pointers to the parts that change, and then calls setInputs(), which later updates use
 * too. setInputs() shows either the lists, filled through showItems() and makeItemRow(), or the
 * placeholder. Closing the sheet and opening the apps are only signalled; revealing and copying go
 * through the DesktopActions passed in.
 */
#include "screens/storage/StorageCategoryDetailSheet.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVPanel.h"
#include "design/KVRowDivider.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "design/KVSheetActions.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/PathFormatter.h"
#include "measurement/StorageComposition.h"
#include "screens/common/ClickableRow.h"
#include "screens/common/FileIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 18;

// Returns the widget and hands its layout back through the reference, overwriting the caller's
// pointer. The margins are zeroed because a layout set on a widget otherwise takes them from the
// style.
QWidget* column(QWidget* parent, int spacing, QVBoxLayout*& layout)
{
    auto* widget = new QWidget(parent);
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// The item's row content: icon, name cut in the middle, size.
QWidget* itemContent(const MeasuredItem& item)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(4, 5, 4, 5);
    line->setSpacing(8);
    auto* icon = new QLabel;
    const QIcon found = FileIcons::icon(item.id_, item.isDirectory ? FileIcons::Kind::folder : FileIcons::Kind::file);
    // The size is in logical pixels: at a ratio of 2 the icon is asked for 36 device pixels. QIcon
    // may return a smaller pixmap, which setScaledContents() stretches to the fixed square.
    icon->setPixmap(found.pixmap(QSize(iconSide, iconSide), content->devicePixelRatioF()));
    icon->setFixedSize(iconSide, iconSide);
    icon->setScaledContents(true);
    KVAccessibility::hide(icon);
    line->addWidget(icon);
    auto* name = new KVElidedLabel(item.id_.fileName(), KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle);
    // With its size hint ignored, a long name cannot widen the sheet; it gets the width the other
    // parts leave and is cut to that.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    // Adds to the layout's own 8, so name and size stay at least 16 apart.
    line->addSpacing(8);
    line->addWidget(KVText::label(ByteFormatter::format(item.bytes), KVFont::caption(), KVColor::textSecondary));
    return content;
}

} // namespace

StorageCategoryDetailSheet::StorageCategoryDetailSheet(StorageCategory category, qint64 bytes,
                                                       const std::optional<StorageCategoryDetail>& detail,
                                                       bool isMeasuring, DesktopActions desktopActions,
                                                       std::optional<FilePath> homeFolder, QWidget* parent)
    : KVSheetCard(sheetWidth, nullptr, parent), category_(category), itemActions(std::move(desktopActions)),
      home(std::move(homeFolder))
{
    QVBoxLayout* layout = nullptr;
    QWidget* sheetBody = column(nullptr, 16, layout);
    layout->addWidget(makeHeader());
    layout->addWidget(makeLocations());

    // The two lists, or the placeholder.
    auto* listsRow = new QWidget;
    auto* row = new QHBoxLayout(listsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Equal stretch splits the width in halves, and the top alignment keeps a short list from
    // being stretched or centred beside a longer one.
    row->addWidget(makeItemColumn(QStringLiteral("Largest folders"), folderList, emptyFoldersText_), 1, Qt::AlignTop);
    row->addWidget(makeItemColumn(QStringLiteral("Largest files"), fileList, emptyFilesText_), 1, Qt::AlignTop);
    listsView_ = listsRow;
    layout->addWidget(listsView_);
    placeholderView_ = new KVPanel(false, 16);
    layout->addWidget(placeholderView_);

    // Footer.
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addWidget(KVText::label(hint, KVFont::caption(), KVColor::textTertiary), 0, Qt::AlignVCenter);
    footerRow->addStretch(1);
    doneButton_ = new QPushButton(QStringLiteral("Done"));
    KVSecondaryButtonStyle::apply(doneButton_);
    KVSheetActions::setCancelButton(doneButton_);
    connect(doneButton_, &QPushButton::clicked, this, &StorageCategoryDetailSheet::closeRequested);
    footerRow->addWidget(doneButton_, 0, Qt::AlignVCenter);
    layout->addWidget(footer);

    setContent(sheetBody);
    // Comes last because it writes to the labels, lists and panels made above; before that their
    // pointers are still null.
    setInputs(bytes, detail, isMeasuring);
}

QWidget* StorageCategoryDetailSheet::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new KVIconBadge(category_.systemImage(), color(category_)), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    titleLabel_ = KVText::label(category_.title(), KVFont::title(), KVColor::textPrimary);
    sizeLabel_ = KVText::label(QString(), KVFont::body(), KVColor::textSecondary);
    texts->addWidget(titleLabel_);
    texts->addWidget(sizeLabel_);
    row->addLayout(texts);
    row->addStretch(1);
    // For other categories the button is never made and openAppsButton() returns null, so callers
    // have to check it.
    if (category_.isListedOnAppsScreen()) {
        openAppsButton_ = new QPushButton(QStringLiteral("Open Apps tab"));
        KVSecondaryButtonStyle::apply(openAppsButton_);
        connect(openAppsButton_, &QPushButton::clicked, this, &StorageCategoryDetailSheet::openAppsRequested);
        row->addWidget(openAppsButton_, 0, Qt::AlignVCenter);
    }
    return header;
}

QWidget* StorageCategoryDetailSheet::makeLocations()
{
    QVBoxLayout* layout = nullptr;
    QWidget* locations = column(nullptr, 4, layout);
    layout->addWidget(KVText::label(QStringLiteral("Locations"), KVFont::caption(), KVColor::textTertiary));
    for (const FilePath& folder : category_.locations(home)) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(KVText::symbol(QStringLiteral("folder"), 11, KVColor::textTertiary), 0, Qt::AlignVCenter);
        auto* path = new KVElidedLabel(PathFormatter::abbreviated(folder, home), KVFont::body(), KVColor::textPrimary,
                                       Qt::ElideMiddle);
        // As with the item names, a long path is cut instead of widening the sheet.
        path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(path, 1, Qt::AlignVCenter);
        auto* reveal = new QPushButton(QStringLiteral("Reveal"));
        reveal->setFlat(true);
        reveal->setFont(KVFont::caption());
        reveal->setCursor(Qt::PointingHandCursor);
        QPalette colours = reveal->palette();
        colours.setColor(QPalette::ButtonText, KVColor::textSecondary);
        reveal->setPalette(colours);
        // The buttons all read "Reveal"; the path in the description tells them apart.
        reveal->setAccessibleDescription(PathFormatter::abbreviated(folder, home));
        // The folder is captured by copy, since the loop's reference does not outlive its pass.
        connect(reveal, &QPushButton::clicked, this, [this, folder] { itemActions.callReveal({folder}); });
        revealButtons_ << reveal;
        row->addWidget(reveal, 0, Qt::AlignVCenter);
        layout->addWidget(line);
    }
    return locations;
}

// Fills in the caller's two pointers, which the constructor binds to the members showItems() is
// given later. The heading stays outside the panel, the empty text and the rows inside it.
QWidget* StorageCategoryDetailSheet::makeItemColumn(const QString& heading, QVBoxLayout*& list, QLabel*& emptyText)
{
    QVBoxLayout* layout = nullptr;
    QWidget* widget = column(nullptr, 8, layout);
    layout->addWidget(new KVSectionHeader(heading));
    QVBoxLayout* inner = nullptr;
    QWidget* content = column(nullptr, 0, inner);
    emptyText = KVText::label(QStringLiteral("Nothing measured here."), KVFont::caption(), KVColor::textTertiary);
    emptyText->setContentsMargins(4, 4, 4, 4);
    inner->addWidget(emptyText);
    // The rows get a layout of their own, beside the empty text and not around it, so showItems()
    // can clear the whole list without deleting that label.
    QWidget* rows = column(nullptr, 0, list);
    inner->addWidget(rows);
    layout->addWidget(new KVPanel(false, 8, content));
    return widget;
}

ClickableRow* StorageCategoryDetailSheet::makeItemRow(const MeasuredItem& item)
{
    auto* row = new ClickableRow(itemContent(item));
    // The item belongs to a list local to showItems(), so the handlers take copies of the path and
    // the actions. They then need neither that list nor the sheet when they run.
    const FilePath path = item.id_;
    const DesktopActions desktop = itemActions;
    connect(row, &ClickableRow::doubleClicked, row, [desktop, path] { desktop.callReveal({path}); });
    row->setContextMenu([desktop, path](QMenu& menu) {
        menu.addAction(QStringLiteral("Show in Folder"), [desktop, path] { desktop.callReveal({path}); });
        menu.addAction(QStringLiteral("Copy Path"), [desktop, path] { desktop.callCopyPath(path); });
    });
    // The row itself shows just the file name, so the tooltip is where two items of the same name
    // can be told apart.
    KVText::setPlainToolTip(row, PathFormatter::abbreviated(path, home));
    return row;
}

void StorageCategoryDetailSheet::showItems(const QList<MeasuredItem>& items, QVBoxLayout* list, QLabel* emptyText,
                                           QList<ClickableRow*>& rows)
{
    // mid() stops at the end of the list: 20 items give 8, 3 give 3 and none gives an empty list.
    const QList<MeasuredItem> visible = items.mid(0, shownItems);
    // Rows are kept while their item and its place stay the same.
    bool same = visible.size() == rows.size();
    // Starting from the size comparison keeps rows[i] in range. The key joins path and bytes
    // because a row has its size written in when it is made: a new figure needs a new row, and one
    // difference rebuilds the whole list.
    for (qsizetype i = 0; same && i < visible.size(); ++i)
        same = rows[i]->property("kvItem").value<QString>()
               == visible[i].id_.toString() + QLatin1Char('|') + QString::number(visible[i].bytes);
    if (!same) {
        // The layout holds the dividers as well as the rows, so it is emptied entry by entry; rows
        // knows only the rows.
        while (list->count() > 0) {
            QLayoutItem* entry = list->takeAt(0);
            if (QWidget* widget = entry->widget()) {
                // deleteLater() waits for the event loop, which lets a row finish an event it may
                // be handling. Hiding it at once keeps it from showing among the new rows until
                // then.
                widget->hide();
                widget->deleteLater();
            }
            // takeAt() passes ownership of the layout entry to the caller, and deleting the entry
            // leaves its widget alone.
            delete entry;
        }
        // These pointers would dangle once the deferred deletion runs.
        rows.clear();
        for (qsizetype i = 0; i < visible.size(); ++i) {
            ClickableRow* row = makeItemRow(visible[i]);
            row->setProperty("kvItem",
                             visible[i].id_.toString() + QLatin1Char('|') + QString::number(visible[i].bytes));
            rows << row;
            list->addWidget(row);
            // No divider follows the last row: 3 items get 2 dividers.
            if (i + 1 < visible.size())
                list->addWidget(new KVRowDivider);
        }
    }
    // Decided for each list by itself, as one may be empty while the other has items.
    emptyText->setVisible(visible.isEmpty());
}

void StorageCategoryDetailSheet::setInputs(qint64 bytes, const std::optional<StorageCategoryDetail>& detail,
                                           bool isMeasuring)
{
    sizeLabel_->setText(ByteFormatter::format(bytes));
    const bool withLists = showsLists(detail);
    // The two views take opposite values, so exactly one of them is shown.
    listsView_->setVisible(withLists);
    placeholderView_->setVisible(!withLists);
    if (withLists) {
        // Reading detail is valid here because showsLists() is false without one.
        showItems(detail->largestChildren, folderList, emptyFoldersText_, folderRows_);
        showItems(detail->largestFiles, fileList, emptyFilesText_, fileRows_);
    } else if (!placeholder_ || emptyForMeasuring != isMeasuring) {
        // Made on first need and again only when the measuring state differs from the one it was
        // made for. It is kept while the lists show, so returning in the same state reuses it. The
        // null check matters for the first idle placeholder, as emptyForMeasuring already starts
        // false.
        placeholder_ =
            isMeasuring
                ? new KVEmptyState(QStringLiteral("clock"), KVColor::textSecondary, QStringLiteral("Still measuring"),
                                   QStringLiteral("Largest items appear once this category finishes."))
                : new KVEmptyState(QStringLiteral("folder"), KVColor::textSecondary, QStringLiteral("No details yet"),
                                   QStringLiteral("Refresh the Storage tab to collect the largest "
                                                  "folders and files."));
        emptyForMeasuring = isMeasuring;
        placeholderView_->setContent(placeholder_);
    }
    // Tells the surrounding layout that the preferred size may have changed with the lists or
    // placeholder.
    updateGeometry();
}

QColor StorageCategoryDetailSheet::color(StorageCategory category)
{
    return KVColor::named(category.colorToken());
}

bool StorageCategoryDetailSheet::showsLists(const std::optional<StorageCategoryDetail>& detail)
{
    // A detail whose two lists are both empty counts like no detail; one file and no folders is
    // enough for true.
    return detail && (!detail->largestChildren.isEmpty() || !detail->largestFiles.isEmpty());
}

QWidget* StorageCategoryDetailSheet::placeholderView() const
{
    // Defined here because the header only declares KVPanel, and turning its pointer into a
    // QWidget pointer needs the full class.
    return placeholderView_;
}
