/*
 * Provides the scrolling column that the settings panes fill through addSection(), and the two
 * kinds of wrapping label they share.
 */
#include "settings/SettingsForm.h"

#include "settings/SettingsSection.h"

#include "design/KVScrollIndicators.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVWrappingLabel.h"

#include <QVBoxLayout>

namespace {
constexpr int margin = 20;
constexpr int sectionSpacing = 18;
} // namespace

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent), column(new QVBoxLayout)
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so labels wrap to it and no horizontal bar is
    // needed.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The main window's quiet scroll bars, and no focus stop of its own.
    KVScrollIndicators::apply(this);
    setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(sectionSpacing);
    // This stretch stays last and takes the spare height, keeping the sections at the top.
    column->addStretch(1);
    content->setLayout(column);
    setWidget(content);
}

SettingsSection* SettingsForm::addSection(const QString& header)
{
    auto* section = new SettingsSection(header);
    // Inserts just before the stretch: with two sections the count is 3, so the third goes in at
    // index 2.
    column->insertWidget(column->count() - 1, section);
    return section;
}

QLabel* SettingsForm::caption(const QString& text)
{
    return new KVWrappingLabel(text, KVFont::caption(), KVColor::textSecondary);
}

QLabel* SettingsForm::text(const QString& text)
{
    return new KVWrappingLabel(text, KVFont::body(), KVColor::textPrimary);
}
