#pragma once

#include <QColor>
#include <QString>

#include <optional>

// What a KVEmptyState shows in place of an empty list: symbol, tint, title,
// message and the title of its one button (none for no button).
struct EmptyStateContent {
    QString systemImage;
    QColor tint;
    QString title;
    QString message;
    std::optional<QString> actionTitle;

    friend bool operator==(const EmptyStateContent&, const EmptyStateContent&) = default;
};
