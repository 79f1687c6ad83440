/*
 * Builds the strings and picks the colours for the rows of the cleanup results from values passed
 * in, keeping no state. The caller works out a size text or detail line first and hands it to the
 * accessible text functions, so speech and drawing can share one string.
 */
#include "screens/cleanup/CleanupRowTexts.h"

#include "design/KVColor.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"
#include "engine/util/PathFormatter.h"

#include <QStringList>

namespace CleanupRowTexts {

QString titleLine(CleanCategory category, qsizetype count)
{
    return category.rawValue() + QStringLiteral(" · ") + QString::number(count) + QLatin1Char(' ')
           + category.itemNoun(count);
}

Qt::CheckState checkState(qsizetype selected, qsizetype count)
{
    // The empty case is tested first, so 0 of 0 is unchecked although 0 >= 0 would pass the next
    // test; 2 of 3 passes neither and is partly checked.
    if (selected <= 0)
        return Qt::Unchecked;
    if (selected >= count)
        return Qt::Checked;
    return Qt::PartiallyChecked;
}

QString categorySizeText(qsizetype selected, qint64 selectedBytes, qint64 totalBytes)
{
    // Goes by the number of selected items, not their bytes: a selection of empty files shows its
    // own zero size, not the total.
    return ByteFormatter::format(selected > 0 ? selectedBytes : totalBytes);
}

QColor categorySizeColor(qsizetype selected)
{
    return selected > 0 ? KVColor::safe : KVColor::textSecondary;
}

QString detailLine(const CleanItem& item, const std::optional<FilePath>& home)
{
    // A missing or invalid date adds no part, so the join leaves no empty place between two
    // separators.
    QStringList parts{PathFormatter::abbreviatedParent(item.url(), home)};
    if (item.modifiedAt() && item.modifiedAt()->isValid())
        parts.append(QStringLiteral("Modified ") + DateHelpers::abbreviatedDate(*item.modifiedAt()));
    parts.append(item.reason());
    return parts.join(QStringLiteral(" · "));
}

QString categoryAccessibleText(CleanCategory category, qsizetype count, const QString& sizeText)
{
    return titleLine(category, count) + QStringLiteral(", ") + sizeText;
}

QString itemAccessibleText(const CleanItem& item, const QString& detail)
{
    return item.name() + QStringLiteral(", ") + ByteFormatter::format(item.recoverableSize()) + QStringLiteral(", ")
           + detail;
}

QColor itemSizeColor(bool selected)
{
    return selected ? KVColor::safe : KVColor::textSecondary;
}

} // namespace CleanupRowTexts
