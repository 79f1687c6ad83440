#include "settings/GeneralSettingsPane.h"

#include "settings/SettingsSection.h"

#include "design/KVCheckBoxStyle.h"
#include "engine/stores/AppSettings.h"
#include "measurement/StorageCategory.h"

#include <QCheckBox>
#include <QStyle>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A switch with its caption under it.
QWidget* switchWithCaption(QCheckBox* box, const QString& caption)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(box);
    QLabel* text = SettingsForm::caption(caption);
    text->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                                 + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box),
                             0, 0, 0);
    column->addWidget(text);
    box->setAccessibleDescription(caption);
    return row;
}

} // namespace

GeneralSettingsPane::GeneralSettingsPane(AppSettings& appSettings, QWidget* parent)
    : SettingsForm(parent)
    , settings(appSettings)
    , measure(new QCheckBox(QStringLiteral("Measure storage categories automatically")))
    , largeFiles(new QCheckBox(QStringLiteral("Scan for large files when the tab opens")))
{
    KVCheckBoxStyle::apply(measure);
    KVCheckBoxStyle::apply(largeFiles);
    SettingsSection* launch = addSection(QStringLiteral("At launch"));
    launch->addRow(switchWithCaption(
        measure, QStringLiteral("Sums your %1 folders in the background. Results are cached for an hour.")
                     .arg(StorageCategory::folderList())));
    launch->addRow(largeFiles);

    SettingsSection* access = addSection(QStringLiteral("Folder access"));
    access->addRow(caption(QStringLiteral("Kuvro works with your home folders out of the box. Folders your "
                                          "account can't read are skipped and counted, and nothing in them is "
                                          "changed.")));

    showSettings();
    connect(measure, &QCheckBox::toggled, this,
            [this](bool on) { this->settings.setMeasuresStorageAtLaunch(on); });
    connect(largeFiles, &QCheckBox::toggled, this,
            [this](bool on) { this->settings.setScansLargeFilesAutomatically(on); });
    connect(&appSettings, &AppSettings::measuresStorageAtLaunchChanged, this, &GeneralSettingsPane::showSettings);
    connect(&appSettings, &AppSettings::scansLargeFilesAutomaticallyChanged, this,
            &GeneralSettingsPane::showSettings);
}

void GeneralSettingsPane::showSettings()
{
    const QSignalBlocker blockMeasure(measure);
    const QSignalBlocker blockLargeFiles(largeFiles);
    measure->setChecked(settings.measuresStorageAtLaunch());
    largeFiles->setChecked(settings.scansLargeFilesAutomatically());
}
