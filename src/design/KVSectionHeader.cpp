/*
 * Lays out a title and an optional trailing widget in one baseline row. The order of adding is the
 * order on screen: title, stretch, trailing.
 */
#include "design/KVSectionHeader.h"

#include "design/KVAccessibility.h"
#include "design/KVBaselineRow.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVSlot.h"
#include "design/KVText.h"

#include <QLabel>

namespace {
constexpr int minimumGap = 8;
}

KVSectionHeader::KVSectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), row(new KVBaselineRow(this)),
      titleLabel_(KVText::label(title, KVFont::headline(), KVColor::textPrimary))
{
    KVAccessibility::setRole(titleLabel_, QAccessible::Heading);
    row->setSpacing(0);
    row->addWidget(titleLabel_);
    row->addStretch(minimumGap);
    setTrailing(trailing);
}

void KVSectionHeader::setTitle(const QString& title)
{
    titleLabel_->setText(title);
}

void KVSectionHeader::setTrailing(QWidget* trailing)
{
    // The callback appends to the row, so a replacement also lands after the stretch and stays at
    // the right end.
    KVSlot::replace(trailing_, trailing, [this](QWidget* w) { row->addWidget(w); });
}
