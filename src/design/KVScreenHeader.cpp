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

KVScreenHeader::KVScreenHeader(const QString& title, const std::optional<QString>& subtitle,
                               QWidget* trailing, QWidget* parent)
    : QWidget(parent),
      row(new QHBoxLayout(this)),
      titleText(KVText::label(title, KVFont::title(), KVColor::textPrimary)),
      subtitleText(KVText::label(QString(), KVFont::body(), KVColor::textSecondary))
{
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    subtitleText->setWordWrap(true);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnSpacing);
    KVAccessibility::setRole(titleText, QAccessible::Heading);
    column->addWidget(titleText);
    column->addWidget(subtitleText);
    row->addLayout(column, 1);
    row->addSpacing(minimumGap);
    setSubtitle(subtitle);
    setTrailing(trailing);
}

void KVScreenHeader::setTitle(const QString& title)
{
    titleText->setText(title);
}

void KVScreenHeader::setSubtitle(const std::optional<QString>& subtitle)
{
    subtitleText->setText(subtitle.value_or(QString()));
    subtitleText->setVisible(subtitle.has_value());
}

void KVScreenHeader::setTrailing(QWidget* trailing)
{
    KVSlot::replace(trailingView, trailing,
                    [this](QWidget* w) { row->addWidget(w, 0, Qt::AlignTop | Qt::AlignRight); });
}
