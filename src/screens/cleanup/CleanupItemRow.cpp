/*
 * Builds the widgets of one item row and keeps them in step with its own copy of the item. The
 * checkbox and a click on the row both end in onToggle, which leaves the stored selection alone;
 * the new state comes back through setItem. The static text helpers serve the constructor and
 * setItem alike, so a row that was updated reads the same as one newly made. Opening, revealing
 * and copying go through the DesktopActions passed in.
 */
#include "screens/cleanup/CleanupItemRow.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVText.h"
#include "design/NativeCheckbox.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"
#include "engine/util/PathFormatter.h"
#include "platform/HomeFolder.h"
#include "screens/cleanup/CleanupItemList.h"
#include "screens/common/DesktopActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>

namespace {
constexpr int rowSpacing = 12;
constexpr int leadingPadding = 50;
constexpr int trailingPadding = 16;
// Has to equal rowVerticalPadding in CleanupItemList.cpp, because the row is fixed to the height
// worked out there. A larger value here would squeeze the two text lines.
constexpr int verticalPadding = 6;

const QString separator = QStringLiteral(" · ");
} // namespace

QString CleanupItemRow::detailLine(const CleanItem& item, const std::optional<FilePath>& home)
{
    QStringList parts{PathFormatter::abbreviatedParent(item.url(), home)};
    // A date that is present but invalid is treated like a missing one, so the folder is followed
    // directly by the reason.
    if (item.modifiedAt() && item.modifiedAt()->isValid())
        parts.append(QStringLiteral("Modified ") + DateHelpers::abbreviatedDate(*item.modifiedAt()));
    parts.append(item.reason());
    return parts.join(separator);
}

QString CleanupItemRow::detailLine(const CleanItem& item)
{
    return detailLine(item, HomeFolder::path());
}

QString CleanupItemRow::accessibleText(const CleanItem& item, const QString& detail)
{
    // Uses the same recoverable size as the visible size label, so what is read aloud agrees with
    // what is shown.
    return item.name() + QStringLiteral(", ") + ByteFormatter::format(item.recoverableSize())
           + QStringLiteral(", ") + detail;
}

QColor CleanupItemRow::sizeColor(bool selected)
{
    return selected ? KVColor::safe : KVColor::textSecondary;
}

// Keeps `actions` by reference, so it must outlive the row. The base class starts with no content,
// since the content widget is built below and handed over with setContent.
CleanupItemRow::CleanupItemRow(const CleanItem& item, const DesktopActions& actions, QWidget* parent)
    : ClickableRow(nullptr, parent), shown(item), desktop(actions)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(leadingPadding, verticalPadding, trailingPadding, verticalPadding);
    row->setSpacing(rowSpacing);
    box = new NativeCheckbox(item.isSelected() ? NativeCheckbox::State::on : NativeCheckbox::State::off,
                             item.name(), [this] {
                                 // Checked at the press and not at construction: CleanupItemList
                                 // assigns onToggle only after the row has been created.
                                 if (onToggle)
                                     onToggle();
                             });
    row->addWidget(box, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    // Built once for both the visible detail line and the accessible text further down.
    const QString detailText = detailLine(item);
    // Eliding in the middle keeps the start of a long name and its file extension visible.
    name = new KVElidedLabel(item.name(), KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle);
    detail = new KVElidedLabel(detailText, KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);
    texts->addWidget(name);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    // Adds to the layout's own spacing, so the texts end 12 + 12 = 24 points before the size.
    row->addSpacing(rowSpacing);
    size = KVText::label(ByteFormatter::format(item.recoverableSize()), KVFont::body(),
                         sizeColor(item.isSelected()));
    row->addWidget(size, 0, Qt::AlignVCenter);
    setContent(content);
    // The list places rows at multiples of this height; any other value would make neighbours
    // overlap or leave gaps.
    setFixedHeight(CleanupItemList::rowHeight());

    setAccessibleName(accessibleText(item, detailText));
    setSelected(item.isSelected());
    KVText::setPlainToolTip(this, item.url().toString());

    onClick = [this] {
        if (onToggle)
            onToggle();
    };
    // Reads `shown` at the time of the double click, so after setItem it opens the current item
    // and not the one the row was built with.
    onDoubleClick = [this] { desktop.callOpen(shown.url()); };
    setContextMenu([this](QMenu& menu) { fillMenu(menu); });
}

void CleanupItemRow::fillMenu(QMenu& menu) const
{
    // The actions keep what they need by value: the row may go (an exclusion
    // from another window, a new scan) while the menu is open.
    const CleanItem item = shown;
    const DesktopActions actions = desktop;
    const std::function<void(const CleanItem&)> exclude = onExclude;
    menu.addAction(QStringLiteral("Open"), [actions, item] { actions.callOpen(item.url()); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, item] { actions.callReveal({item.url()}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, item] { actions.callCopyPath(item.url()); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exclude from Cleanup"), [exclude, item] {
        if (exclude)
            exclude(item);
    });
}

void CleanupItemRow::setItem(const CleanItem& item)
{
    // Both comparisons must be made before `shown` is overwritten. Selection is tested separately
    // from equality, so a plain toggle is still noticed when the items compare equal.
    const bool sameItem = item == shown;
    const bool selectionChanged = item.isSelected() != shown.isSelected();
    if (sameItem && !selectionChanged)
        return;
    shown = item;
    // Formatting and setting the texts is skipped for a plain toggle, which then costs only
    // showSelection.
    if (!sameItem) {
        const QString detailText = detailLine(item);
        name->setText(item.name());
        detail->setText(detailText);
        size->setText(ByteFormatter::format(item.recoverableSize()));
        box->setLabel(item.name());
        setAccessibleName(accessibleText(item, detailText));
        KVText::setPlainToolTip(this, item.url().toString());
    }
    showSelection(item.isSelected());
}

void CleanupItemRow::showSelection(bool selected)
{
    // The selection shows in three places, the tick, the colour of the size and the row's selected
    // state, and they have to change together. The constructor sets the same three from its item.
    box->setState(selected ? NativeCheckbox::State::on : NativeCheckbox::State::off);
    KVText::style(size, KVFont::body(), sizeColor(selected));
    setSelected(selected);
}
