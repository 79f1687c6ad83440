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
    : QWidget(parent)
    , card(new KVPanel(false, panelPadding))
    , rows(new QVBoxLayout)
    , footer(new KVWrappingLabel(QString(), KVFont::caption(), KVColor::textSecondary))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!headerText.isEmpty()) {
        header = KVText::label(headerText, KVFont::headline(), KVColor::textPrimary);
        column->addWidget(header);
    }
    auto* body = new QWidget;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(rowSpacing);
    body->setLayout(rows);
    card->setContent(body);
    column->addWidget(card);
    footer->setContentsMargins(4, 0, 4, 0);
    footer->hide();
    column->addWidget(footer);
}

void SettingsSection::addRow(QWidget* row)
{
    if (rows->count() > 0)
        rows->addWidget(new KVRowDivider);
    rows->addWidget(row);
}

void SettingsSection::setFooter(const QString& text)
{
    footer->setText(text);
    footer->setVisible(!text.isEmpty());
}
