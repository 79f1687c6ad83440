#pragma once

#include "screens/common/IndexedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "measurement/LargeFile.h"

#include <QDateTime>
#include <QSet>

#include <optional>

// The Large Files list as a model: the store's files at the positions the
// filters let through, in list order, each with its tick. Rows answer their
// name (display), the accessibility label, the full path (tooltip), the tick
// (check state and selected trait) and open on a double click; the delegate
// also reads the subtitle and the size text. A filter is a new choice of
// positions in the same files: nothing is copied.
class LargeFilesListModel : public IndexedRowsModel<LargeFile, FilePath> {
public:
    enum : int { subtitleRole = RowRoles::firstOwn, sizeTextRole };

    explicit LargeFilesListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    // The files, the positions shown (in order) and the ticked paths: only
    // rows that changed are reported (a path listed twice has one row).
    void setFiles(const QList<LargeFile>& files, const QList<qsizetype>& shown, const QSet<FilePath>& selection);
    // All the files shown.
    void setFiles(const QList<LargeFile>& files, const QSet<FilePath>& selection);
    // The time relative ages are told against. A time within the same minute
    // as the last one changes nothing; a later one repaints every row.
    void setNow(const QDateTime& now);

    const LargeFile& fileAt(int row) const { return itemAt(row); }
    bool isTicked(int row) const { return ticks.contains(itemAt(row).id_); }

protected:
    const FilePath& keyOf(const LargeFile& file) const override { return file.id_; }
    QVariant itemData(const LargeFile& file, int role) const override;

private:
    void setTicks(const QSet<FilePath>& selection);

    std::optional<FilePath> home;
    QDateTime now;
    QSet<FilePath> ticks;
};
