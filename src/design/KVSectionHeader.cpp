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
    : QWidget(parent),
      row(new KVBaselineRow(this)),
      titleText(KVText::label(title, KVFont::headline(), KVColor::textPrimary))
{
    KVAccessibility::setRole(titleText, QAccessible::Heading);
    row->setSpacing(0);
    row->addWidget(titleText);
    row->addStretch(minimumGap);
    setTrailing(trailing);
}

void KVSectionHeader::setTitle(const QString& title)
{
    titleText->setText(title);
}

void KVSectionHeader::setTrailing(QWidget* trailing)
{
    KVSlot::replace(trailingView, trailing, [this](QWidget* w) { row->addWidget(w); });
}
