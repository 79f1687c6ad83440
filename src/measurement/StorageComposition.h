#pragma once

#include "engine/models/DiskSpaceInfo.h"
#include "measurement/StorageCategory.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <set>

// The split of the disk the Overview and Storage screens draw: a row per
// category that has a size (even while it is being measured), a row for the
// used space outside them, and a row for the free space. Every share is of
// the whole disk. A plain value, rebuilt on every render.
class StorageComposition {
public:
    struct Row {
        QString id; // the category's raw value, "remainder" or "free"
        QString title;
        std::optional<QString> detail;
        QString systemImage;
        qint64 bytes = 0;
        // The name of the theme colour the row is drawn in ("categoryOther").
        QString color;
        double fraction = 0; // bytes of the whole disk
        bool isMeasuring = false;

        friend bool operator==(const Row&, const Row&) = default;
    };

    static inline const QString remainderId = QStringLiteral("remainder");
    static inline const QString freeId = QStringLiteral("free");

    // `sizes`: the breakdown's running or final sizes; `measured`: the
    // categories finished in the current measurement; `measuringCategory`:
    // the one being walked, if any.
    StorageComposition(const DiskSpaceInfo& diskSpace, const std::map<StorageCategory, qint64>& sizes,
                       const std::set<StorageCategory>& measured, std::optional<StorageCategory> measuringCategory);

    const DiskSpaceInfo& diskSpace() const { return diskSpace_; }
    // The category rows in category order, the remainder row, the free row.
    const QList<Row>& rows() const { return rows_; }
    // Every category has a size and has finished in the current measurement.
    bool isComplete() const { return isComplete_; }

    // The category rows, largest first; equal sizes keep the category order.
    QList<Row> categoryRows() const;

    friend bool operator==(const StorageComposition&, const StorageComposition&) = default;

private:
    DiskSpaceInfo diskSpace_;
    QList<Row> rows_;
    bool isComplete_ = false;
};
