#pragma once

#include "screens/EmptyStateContent.h"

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
// A `side` x `side` label showing `icon` (a file's or an application's),
// hidden from accessibility: the name beside it says what it is.
QLabel* iconLabel(const QIcon& icon, int side);
// A KVEmptyState of `content` inset by 8 on every side, its button (when the
// content names one) in the secondary style calling `action`.
QWidget* emptyState(const EmptyStateContent& content, std::function<void()> action);

} // namespace ScreenParts
