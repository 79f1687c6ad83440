/*
 * Stacks a settings group in one column: optional header, panel, footer. The rows have a layout of
 * their own inside the panel's body, so addRow() can append after construction without touching
 * the column.
 */
#include "settings/SettingsSection.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVPanel.h"
#include "design/KVRowDivider.h"
#include "design/KVText.h"
#include "design/KVWrappingLabel.h"

#include <QVBoxLayout>

namespace {
constexpr int panelPadding = 12;
constexpr int rowSpacing = 10;
} // namespace

SettingsSection::SettingsSection(const QString& headerText, QWidget* parent)
    : QWidget(parent), panel_(new KVPanel(false, panelPadding)), rows(new QVBoxLayout),
      footerLabel_(new KVWrappingLabel(QString(), KVFont::caption(), KVColor::textSecondary))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // With no header text no label is made, and headerLabel() stays null.
    if (!headerText.isEmpty()) {
        headerLabel_ = KVText::label(headerText, KVFont::headline(), KVColor::textPrimary);
        column->addWidget(headerLabel_);
    }
    auto* body = new QWidget;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(rowSpacing);
    body->setLayout(rows);
    panel_->setContent(body);
    column->addWidget(panel_);
    footerLabel_->setContentsMargins(4, 0, 4, 0);
    // Hidden until setFooter() gets text, so an unused footer takes no height or spacing in the
    // column.
    footerLabel_->hide();
    column->addWidget(footerLabel_);
}

void SettingsSection::addRow(QWidget* row)
{
    // The count includes dividers (two rows make 3), so it tells only whether a row came before.
    if (rows->count() > 0)
        rows->addWidget(new KVRowDivider);
    rows->addWidget(row);
}

void SettingsSection::setFooter(const QString& text)
{
    footerLabel_->setText(text);
    footerLabel_->setVisible(!text.isEmpty());
}
