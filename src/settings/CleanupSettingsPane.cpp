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
QComboBox* dayPicker(const QList<int>& choices, QString (*title)(int), const QString& name)
{
    auto* picker = new QComboBox;
    for (int days : choices)
        picker->addItem(title(days), days);
    picker->setAccessibleName(name);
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

// Shows `days` as the chosen row, or no row when it is not one of the choices.
void choose(QComboBox* picker, int days)
{
    const QSignalBlocker block(picker);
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
    explanation->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                                        + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box),
                                    0, 0, 0);
    column->addWidget(explanation);
    box->setAccessibleDescription(category.explanation());
    return row;
}

} // namespace

CleanupSettingsPane::CleanupSettingsPane(AppSettings& settings, QWidget* parent)
    : SettingsForm(parent)
    , settings(settings)
    , downloads(dayPicker(AppSettings::oldDownloadsChoices(), &SettingsTexts::downloadsChoice,
                          QStringLiteral("Treat downloads as old after")))
    , installers(dayPicker(AppSettings::installerChoices(), &SettingsTexts::installerChoice,
                           QStringLiteral("Treat installers as old after")))
{
    SettingsSection* thresholds = addSection(QStringLiteral("Age thresholds"));
    thresholds->addRow(pickerRow(downloads->accessibleName(), downloads));
    thresholds->addRow(pickerRow(installers->accessibleName(), installers));
    thresholds->addRow(caption(QStringLiteral("Applies to the next scan.")));

    SettingsSection* checksSection = addSection(QStringLiteral("Checks"));
    for (CleanCategory category : CleanCategory::allCases()) {
        auto* box = new QCheckBox(category.displayName());
        KVCheckBoxStyle::apply(box);
        box->setObjectName(category.rawValue());
        checks << box;
        checksSection->addRow(checkRow(box, category));
        connect(box, &QCheckBox::toggled, this,
                [this, category](bool on) { this->settings.setEnabled(category, on); });
    }

    showSettings();
    connect(downloads, &QComboBox::activated, this, [this](int index) {
        this->settings.setOldDownloadsThresholdDays(downloads->itemData(index).toInt());
    });
    connect(installers, &QComboBox::activated, this, [this](int index) {
        this->settings.setInstallerThresholdDays(installers->itemData(index).toInt());
    });
    connect(&settings, &AppSettings::oldDownloadsThresholdDaysChanged, this, &CleanupSettingsPane::showSettings);
    connect(&settings, &AppSettings::installerThresholdDaysChanged, this, &CleanupSettingsPane::showSettings);
    connect(&settings, &AppSettings::enabledCategoriesChanged, this, &CleanupSettingsPane::showSettings);
}

QCheckBox* CleanupSettingsPane::checkSwitch(CleanCategory category) const
{
    return checks.at(category.sortOrder());
}

void CleanupSettingsPane::showSettings()
{
    choose(downloads, settings.oldDownloadsThresholdDays());
    choose(installers, settings.installerThresholdDays());
    for (CleanCategory category : CleanCategory::allCases()) {
        QCheckBox* box = checkSwitch(category);
        const QSignalBlocker block(box);
        box->setChecked(settings.isEnabled(category));
    }
}
