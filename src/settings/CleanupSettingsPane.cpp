/*
 * Builds two day pickers and a list of check switches over one AppSettings object, which the pane
 * holds by reference and which must outlive it. A user's choice goes straight to the matching
 * setter. The settings' change signals lead to showSettings(), which brings all the controls up to
 * date with their signals blocked, so that a refresh is not written back as if the user had made
 * it.
 */
#include "settings/CleanupSettingsPane.h"

#include "settings/SettingsSection.h"
#include "settings/SettingsTexts.h"

#include "design/KVCheckBoxStyle.h"
#include "engine/stores/AppSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A picker of day counts: one row per choice, its value as the row's data.
QComboBox* dayPicker(const QList<int>& choices, const QString& name)
{
    auto* picker = new QComboBox;
    for (int days : choices)
        picker->addItem(SettingsTexts::dayChoice(days), days);
    picker->setAccessibleName(name);
    // Lets the picker change width when choose() adds or removes a row; the default policy fixes
    // the width when it is first shown.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return picker;
}

// The picker's title on the left, the picker on the right.
QWidget* pickerRow(const QString& title, QComboBox* picker)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(picker);
    line->addWidget(label);
    line->addStretch(1);
    line->addWidget(picker);
    return row;
}

// Shows `days` as the chosen row. A value that is not one of `choices`
// (stored by other means; the scan uses it as it is) gets a row of its own,
// in order among them, for as long as it is the setting.
void choose(QComboBox* picker, const QList<int>& choices, int days)
{
    // Removing and inserting rows moves the current index; blocking keeps those passing states
    // from listeners.
    const QSignalBlocker block(picker);
    // Runs from the last row to the first, so a removal does not shift the rows still to be
    // visited. With choices 30, 60 and 90 and a leftover row 45, a new setting of 60 removes 45.
    for (int i = picker->count() - 1; i >= 0; --i) {
        const int shown = picker->itemData(i).toInt();
        if (shown != days && !choices.contains(shown))
            picker->removeItem(i);
    }
    if (picker->findData(days) < 0) {
        // Counts the rows with smaller values to find the place: 45 among 30, 60 and 90 goes in at
        // index 1. This relies on the choices being in ascending order.
        int at = 0;
        while (at < picker->count() && picker->itemData(at).toInt() < days)
            ++at;
        picker->insertItem(at, SettingsTexts::dayChoice(days), days);
    }
    picker->setCurrentIndex(picker->findData(days));
}

// The switch of a check: the category's title, its rule under it.
QWidget* checkRow(QCheckBox* box, CleanCategory category)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(box);
    QLabel* explanation = SettingsForm::caption(category.explanation());
    // Indents the explanation to line up with the box's text: an indicator of 16 and a spacing of
    // 6 give a left margin of 22. The widths are those of the style the box has now, so a style
    // set later would not move the text.
    explanation->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                                        + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box),
                                    0, 0, 0);
    column->addWidget(explanation);
    box->setAccessibleDescription(category.explanation());
    return row;
}

} // namespace

CleanupSettingsPane::CleanupSettingsPane(AppSettings& appSettings, QWidget* parent)
    : SettingsForm(parent), settings(appSettings),
      downloadsPicker_(dayPicker(AppSettings::oldDownloadsChoices(), QStringLiteral("Treat downloads as old after"))),
      installersPicker_(dayPicker(AppSettings::installerChoices(), QStringLiteral("Treat installers as old after")))
{
    SettingsSection* thresholds = addSection(QStringLiteral("Age thresholds"));
    thresholds->addRow(pickerRow(downloadsPicker_->accessibleName(), downloadsPicker_));
    thresholds->addRow(pickerRow(installersPicker_->accessibleName(), installersPicker_));
    thresholds->addRow(caption(QStringLiteral("Applies to the next scan.")));

    SettingsSection* checksSection = addSection(QStringLiteral("Checks"));
    for (CleanCategory category : CleanCategory::allCases()) {
        auto* box = new QCheckBox(category.displayName());
        KVCheckBoxStyle::apply(box);
        box->setObjectName(category.rawValue());
        // Appended in allCases() order, while checkSwitch() looks up by sortOrder(). The two must
        // agree, with the first category at 0, or a switch would show another category's state.
        checks << box;
        checksSection->addRow(checkRow(box, category));
        // The category is captured by value because the loop variable is gone when the switch is
        // used.
        connect(box, &QCheckBox::toggled, this, [this, category](bool on) { this->settings.setEnabled(category, on); });
    }

    showSettings();
    // activated comes from the user's choice and not from setCurrentIndex(), so showing a setting
    // does not store it again.
    connect(downloadsPicker_, &QComboBox::activated, this, [this](int index) {
        this->settings.setOldDownloadsThresholdDays(downloadsPicker_->itemData(index).toInt());
    });
    connect(installersPicker_, &QComboBox::activated, this, [this](int index) {
        this->settings.setInstallerThresholdDays(installersPicker_->itemData(index).toInt());
    });
    connect(&appSettings, &AppSettings::oldDownloadsThresholdDaysChanged, this, &CleanupSettingsPane::showSettings);
    connect(&appSettings, &AppSettings::installerThresholdDaysChanged, this, &CleanupSettingsPane::showSettings);
    connect(&appSettings, &AppSettings::enabledCategoriesChanged, this, &CleanupSettingsPane::showSettings);
}

QCheckBox* CleanupSettingsPane::checkSwitch(CleanCategory category) const
{
    return checks.at(category.sortOrder());
}

void CleanupSettingsPane::showSettings()
{
    choose(downloadsPicker_, AppSettings::oldDownloadsChoices(), settings.oldDownloadsThresholdDays());
    choose(installersPicker_, AppSettings::installerChoices(), settings.installerThresholdDays());
    for (CleanCategory category : CleanCategory::allCases()) {
        QCheckBox* box = checkSwitch(category);
        // toggled, unlike activated, is also emitted when code changes the state, so without the
        // blocker this refresh would call setEnabled() on the settings.
        const QSignalBlocker block(box);
        box->setChecked(settings.isEnabled(category));
    }
}
