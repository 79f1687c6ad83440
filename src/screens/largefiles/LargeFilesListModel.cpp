#include "screens/largefiles/LargeFilesListModel.h"

#include "screens/common/RowRoles.h"
#include "screens/largefiles/LargeFilesRules.h"

LargeFilesListModel::LargeFilesListModel(std::optional<FilePath> home, QObject* parent)
    : KeyedRowsModel(parent), home(std::move(home))
{
}

void LargeFilesListModel::setFiles(const QList<LargeFile>& shown, const QSet<FilePath>& selection)
{
    QList<LargeFileListRow> next;
    next.reserve(shown.size());
    QSet<FilePath> seen;
    for (const LargeFile& file : shown) {
        // A path listed twice gets one row.
        if (seen.contains(file.url))
            continue;
        seen.insert(file.url);
        next.append(LargeFileListRow{file, selection.contains(file.url)});
    }
    setRows(std::move(next));
}

void LargeFilesListModel::setNow(const QDateTime& time)
{
    if (now.isValid() && time.isValid() && now.secsTo(time) >= 0 && now.secsTo(time) < 60
        && now.date() == time.date())
        return;
    now = time;
    allRowsChanged();
}

QVariant LargeFilesListModel::rowData(const LargeFileListRow& row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return row.file.name;
    case Qt::AccessibleTextRole:
        return LargeFilesRules::rowAccessibilityLabel(row.file, now, home);
    case Qt::ToolTipRole:
        return row.file.url.toString();
    case Qt::CheckStateRole:
        return row.ticked ? Qt::Checked : Qt::Unchecked;
    case RowRoles::selected:
        return row.ticked;
    case RowRoles::opensOnDoubleClick:
        return true;
    case subtitleRole:
        return LargeFilesRules::rowSubtitle(row.file, now, home);
    case sizeTextRole:
        return LargeFilesRules::rowSizeText(row.file);
    default:
        return {};
    }
}
