/*
 * Answers the roles of a list row and reports which rows changed when the files, the ticks or the
 * clock do. The base class holds the files and the shown positions, this class the ticks and the
 * clock, and LargeFilesRules words the texts. An update sets the items before the ticks, so
 * changed ticks are reported against the new rows.
 */
#include "screens/largefiles/LargeFilesListModel.h"

#include "screens/largefiles/LargeFilesRules.h"

#include <numeric>

namespace {
// Past this many ticks changing at once, every row is reported.
constexpr qsizetype rowByRowTicks = 8;
} // namespace

LargeFilesListModel::LargeFilesListModel(std::optional<FilePath> homeFolder, QObject* parent)
    : IndexedRowsModel(parent), home(std::move(homeFolder))
{
}

void LargeFilesListModel::setFiles(const QList<LargeFile>& files, const QList<qsizetype>& shown,
                                   const QSet<FilePath>& selection)
{
    setItems(files, shown);
    setTicks(selection);
}

void LargeFilesListModel::setFiles(const QList<LargeFile>& files, const QSet<FilePath>& selection)
{
    QList<qsizetype> all(files.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    setFiles(files, all, selection);
}

void LargeFilesListModel::setTicks(const QSet<FilePath>& selection)
{
    if (selection == ticks)
        return;
    // Past rowByRowTicks changes the rest are not looked up (a tick of all).
    QSet<FilePath> changed;
    // Both loops stop at nine changed paths: that is already past the limit of eight, and
    // reporting every row needs no exact set.
    for (auto path = selection.cbegin(); path != selection.cend() && changed.size() <= rowByRowTicks; ++path)
        if (!ticks.contains(*path))
            changed.insert(*path);
    for (auto path = ticks.cbegin(); path != ticks.cend() && changed.size() <= rowByRowTicks; ++path)
        if (!selection.contains(*path))
            changed.insert(*path);
    // Stored before anything is reported, because itemData() reads `ticks` when a view asks for
    // the row again.
    ticks = selection;
    if (changed.size() > rowByRowTicks) {
        allRowsChanged();
        return;
    }
    reportChangedKeys(changed);
}

void LargeFilesListModel::setNow(const QDateTime& time)
{
    // The date is compared too: 23:59:50 to 00:00:10 is only 20 seconds but crosses midnight, so
    // it is taken. A skipped time is not stored, so calls 20 seconds apart still refresh once 60
    // seconds have added up.
    if (now.isValid() && time.isValid() && now.secsTo(time) >= 0 && now.secsTo(time) < 60 && now.date() == time.date())
        return;
    now = time;
    allRowsChanged();
}

QVariant LargeFilesListModel::itemData(const LargeFile& file, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return file.name;
    case Qt::AccessibleTextRole:
        return LargeFilesRules::rowAccessibilityLabel(file, now, home);
    case Qt::ToolTipRole:
        return file.id_.toString();
    case Qt::CheckStateRole:
        return ticks.contains(file.id_) ? Qt::Checked : Qt::Unchecked;
    case RowRoles::selected:
        return ticks.contains(file.id_);
    case RowRoles::opensOnDoubleClick:
        return true;
    case subtitleRole:
        return LargeFilesRules::rowSubtitle(file, now, home);
    case sizeTextRole:
        return LargeFilesRules::rowSizeText(file);
    default:
        return {};
    }
}
