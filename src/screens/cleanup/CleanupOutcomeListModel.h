#pragma once

#include "screens/common/KeyedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "engine/models/ItemCleanupResult.h"

#include <optional>

// One row of a finished clean-up's lists: a result and its place in the list.
struct CleanupOutcomeRow {
    qsizetype key_ = 0;
    ItemCleanupResult result;

    qsizetype key() const { return key_; }
    friend bool operator==(const CleanupOutcomeRow& a, const CleanupOutcomeRow& b)
    {
        return a.key_ == b.key_ && a.result.item == b.result.item && a.result.bytesFreed == b.result.bytesFreed;
    }
};

// The removed items of a finished clean-up, or those that could not be
// removed, as a model: one row per result in order. A removed row reads the
// item's name, its folder (home as "~") and the bytes freed; a failed row the
// name, the failure message and the item's recoverable size.
class CleanupOutcomeListModel : public KeyedRowsModel<CleanupOutcomeRow, qsizetype> {
public:
    enum class Kind { removed, failed };
    enum : int { detailRole = RowRoles::firstOwn, sizeTextRole };

    CleanupOutcomeListModel(Kind kind, std::optional<FilePath> home, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    void setResults(const QList<ItemCleanupResult>& results);

protected:
    QVariant rowData(const CleanupOutcomeRow& row, int role) const override;

private:
    Kind kind_;
    std::optional<FilePath> home;
};
