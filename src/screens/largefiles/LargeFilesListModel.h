#pragma once

#include "screens/common/KeyedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "measurement/LargeFile.h"

#include <QDateTime>
#include <QSet>

#include <optional>

// One entry of the Large Files list: the file and whether it is ticked.
struct LargeFileListRow {
    LargeFile file;
    bool ticked = false;

    const FilePath& key() const { return file.url; }
    friend bool operator==(const LargeFileListRow&, const LargeFileListRow&) = default;
};

// The Large Files list as a model: the files the filters let through, in
// list order, each with its tick. Rows answer their name (display), the
// accessibility label, the full path (tooltip), the tick (check state and
// selected trait) and open on a double click; the delegate also reads the
// subtitle and the size text.
class LargeFilesListModel : public KeyedRowsModel<LargeFileListRow, FilePath> {
public:
    enum : int { subtitleRole = RowRoles::firstOwn, sizeTextRole };

    explicit LargeFilesListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    // The shown files and the ticked paths: only rows that changed are reported.
    void setFiles(const QList<LargeFile>& shown, const QSet<FilePath>& selection);
    // The time relative ages are told against. A time within the same minute
    // as the last one changes nothing; a later one repaints every row.
    void setNow(const QDateTime& now);

    const LargeFile& fileAt(int row) const { return rowAt(row).file; }

protected:
    QVariant rowData(const LargeFileListRow& row, int role) const override;

private:
    std::optional<FilePath> home;
    QDateTime now;
};
