/*
 * Lays out a heading with a wrapping subtitle below it in a column that takes the spare width,
 * then a gap, then an optional trailing widget. The constructor adds them in that order and sets
 * the optional parts through the same setters that later changes use.
 */
#include "design/KVScreenHeader.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVSlot.h"
#include "design/KVText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int columnSpacing = 4;
constexpr int minimumGap = 16;
} // namespace

KVScreenHeader::KVScreenHeader(const QString& title, const std::optional<QString>& subtitle, QWidget* trailing,
                               QWidget* parent)
    : QWidget(parent), row(new QHBoxLayout(this)),
      titleLabel_(KVText::label(title, KVFont::title(), KVColor::textPrimary)),
      subtitleLabel_(KVText::label(QString(), KVFont::body(), KVColor::textSecondary))
{
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    subtitleLabel_->setWordWrap(true);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnSpacing);
    KVAccessibility::setRole(titleLabel_, QAccessible::Heading);
    column->addWidget(titleLabel_);
    column->addWidget(subtitleLabel_);
    row->addLayout(column, 1);
    row->addSpacing(minimumGap);
    // Runs once addLayout() has made the labels children of this widget: showing a label without a
    // parent would open it as a window.
    setSubtitle(subtitle);
    setTrailing(trailing);
}

void KVScreenHeader::setTitle(const QString& title)
{
    titleLabel_->setText(title);
}

void KVScreenHeader::setSubtitle(const std::optional<QString>& subtitle)
{
    subtitleLabel_->setText(subtitle.value_or(QString()));
    // No subtitle hides the label; one that is given but empty keeps it visible.
    subtitleLabel_->setVisible(subtitle.has_value());
}

void KVScreenHeader::setTrailing(QWidget* trailing)
{
    KVSlot::replace(trailing_, trailing, [this](QWidget* w) { row->addWidget(w, 0, Qt::AlignTop | Qt::AlignRight); });
}
