#pragma once

#include "screens/common/EmptyStateContent.h"

#include <QList>
#include <QString>

#include <functional>

class QIcon;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// Pieces every list screen is built from.
namespace ScreenParts {

// Paints KVColor::background under `screen`.
void fillBackground(QWidget* screen);
// The screen's vertical scroll area (no frame, quiet indicators, nothing
// painted of its own) holding `column` in a KVContentColumn.
QScrollArea* scrollingColumn(QWidget* column, QWidget* parent = nullptr);
// Buttons in the two styles.
QPushButton* primaryButton(const QString& title, QWidget* parent = nullptr);
QPushButton* secondaryButton(const QString& title, QWidget* parent = nullptr);
// Gives `button` the primary or the secondary style.
void setPrimary(QPushButton* button, bool primary);
// The column of a list screen: `parts` top to bottom, 24 apart, with the
// space left over below them.
QWidget* screenColumn(const QList<QWidget*>& parts);
// `parts` side by side, `spacing` apart, vertically centred, with a
// flexible space after them when `trailingSpace`.
QWidget* row(const QList<QWidget*>& parts, int spacing, bool trailingSpace = false);
// A `side` x `side` label showing `icon` (a file's or an application's),
// hidden from accessibility: the name beside it says what it is.
QLabel* iconLabel(const QIcon& icon, int side);
// A KVEmptyState of `content` inset by 8 on every side, its button (when the
// content names one) in the secondary style calling `action`.
QWidget* emptyState(const EmptyStateContent& content, std::function<void()> action);

} // namespace ScreenParts
