/*
 * Shows one exclusion rule. The constructor lays out the parts and leaves the texts to setRule(),
 * which can also give an existing row new content. The row changes no stored rule itself: a click
 * on "Remove" is passed on as a signal carrying the rule's identifier.
 */
#include "settings/ExclusionRuleRow.h"

#include "settings/SettingsTexts.h"

#include "design/KVSecondaryButtonStyle.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr double symbolSize = 15;
} // namespace

ExclusionRuleRow::ExclusionRuleRow(const ExclusionRule& rule, const QDateTime& now, QWidget* parent)
    : QWidget(parent), rule_(rule),
      symbol(KVText::symbol(SettingsTexts::exclusionSymbol(rule.kind()), symbolSize, KVColor::textSecondary)),
      name(new KVElidedLabel(QString(), KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle)),
      detail(KVText::label(QString(), KVFont::caption(), KVColor::textSecondary)),
      removeButton_(new QPushButton(QStringLiteral("Remove")))
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    line->addWidget(removeButton_);
    // With its width hint ignored, a long path is cut to the space available instead of widening
    // the pane.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    KVSecondaryButtonStyle::apply(removeButton_);
    // The identifier is read from rule_ at the click, so it is that of the rule last given to
    // setRule().
    connect(removeButton_, &QPushButton::clicked, this, [this] { emit removeRequested(rule_.id()); });
    setRule(rule, now);
}

void ExclusionRuleRow::setRule(const ExclusionRule& rule, const QDateTime& now)
{
    rule_ = rule;
    symbol->setText(KVSymbol::glyph(SettingsTexts::exclusionSymbol(rule.kind())));
    name->setText(rule.displayName());
    KVText::setPlainToolTip(name, rule.displayName());
    detail->setText(SettingsTexts::exclusionSubtitle(rule, now));
    // Tells a screen reader which rule this button removes, since the buttons of all rows have the
    // same text.
    removeButton_->setAccessibleDescription(rule.displayName());
}

QString ExclusionRuleRow::title() const
{
    return name->text();
}

QString ExclusionRuleRow::subtitle() const
{
    return detail->text();
}
