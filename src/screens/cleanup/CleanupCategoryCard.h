#pragma once

#include "design/KVPanel.h"
#include "design/KVStatusPill.h"
#include "engine/models/CleanCategory.h"

#include <QList>
#include <QString>
#include <optional>

class KVIconBadge;
class KVStatusPill;
class QLabel;

// The card of one cleanup check: a hoverable panel (padding 16) with the
// category's badge beside a column of its title (with a status pill at the
// trailing end when a status is given), its rule description and its restore
// hint. Shown without status on the idle screen and with one while scanning
// and on the results.
//
// Usage: auto* card = new CleanupCategoryCard(CleanCategory::heavyFiles, CleanupCategoryCard::Status::checking);
class CleanupCategoryCard : public KVPanel {
    Q_OBJECT

public:
    enum class Status { waiting, checking, done };

    struct Pill {
        QString text;
        KVStatusPill::Tone tone;
        friend bool operator==(const Pill&, const Pill&) = default;
    };

    static constexpr int padding = 16;
    static constexpr int columnWidth = 320;
    static constexpr int gridSpacing = 12;

    // "Waiting" neutral, "Checking" accent, "Done" safe.
    static Pill pill(Status status);
    // The card grid's column count for a content `width`: 1 when the width is
    // 0 or less, else the whole part of width / 320 held to 1...2.
    static int gridColumns(double width);

    // One card per category, in category order, each with `status`.
    static QList<CleanupCategoryCard*> allCategories(std::optional<Status> status = std::nullopt);

    explicit CleanupCategoryCard(CleanCategory category, std::optional<Status> status = std::nullopt,
                                 QWidget* parent = nullptr);

    CleanCategory category() const { return category_; }
    std::optional<Status> status() const { return status_; }
    // Shows, changes or removes the pill in place.
    void setStatus(std::optional<Status> status);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* descriptionLabel() const { return descriptionLabel_; }
    QLabel* restoreLabel() const { return restoreLabel_; }
    KVStatusPill* statusPill() const { return statusPill_; }

private:
    CleanCategory category_;
    std::optional<Status> status_;
    QLabel* titleLabel_;
    QLabel* descriptionLabel_;
    QLabel* restoreLabel_;
    KVStatusPill* statusPill_;
};
