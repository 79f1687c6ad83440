/*
 * Binds two check boxes to the shared AppSettings in both directions. A user's toggle goes
 * straight to the matching setter, and either change signal of the settings runs showSettings(),
 * which rereads both values. That method blocks the boxes' signals while it sets them, so a change
 * coming from the settings is not written back to them.
 */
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
    // Indents the caption by the indicator's width plus the gap before the label, so it starts
    // under the switch's text: an indicator of 16 and a gap of 6 would give 22. Both figures come
    // from the box's current style.
    text->setContentsMargins(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                                 + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box),
                             0, 0, 0);
    column->addWidget(text);
    // The caption is a separate label, so the box carries the same words for screen readers.
    box->setAccessibleDescription(caption);
    return row;
}

} // namespace

GeneralSettingsPane::GeneralSettingsPane(AppSettings& appSettings, QWidget* parent)
    : SettingsForm(parent), settings(appSettings),
      measureSwitch_(new QCheckBox(QStringLiteral("Measure storage categories automatically"))),
      largeFilesSwitch_(new QCheckBox(QStringLiteral("Scan for large files when the tab opens")))
{
    // Styled before switchWithCaption() runs, because that function measures the box through its
    // style.
    KVCheckBoxStyle::apply(measureSwitch_);
    KVCheckBoxStyle::apply(largeFilesSwitch_);
    SettingsSection* launch = addSection(QStringLiteral("At launch"));
    launch->addRow(switchWithCaption(
        measureSwitch_, QStringLiteral("Sums your %1 folders in the background. Results are cached for an hour.")
                            .arg(StorageCategory::folderList())));
    launch->addRow(largeFilesSwitch_);

    SettingsSection* access = addSection(QStringLiteral("Folder access"));
    access->addRow(caption(QStringLiteral("Kuvro works with your home folders out of the box. Folders your "
                                          "account can't read are skipped and counted, and nothing in them is "
                                          "changed.")));

    showSettings();
    connect(measureSwitch_, &QCheckBox::toggled, this,
            [this](bool on) { this->settings.setMeasuresStorageAtLaunch(on); });
    connect(largeFilesSwitch_, &QCheckBox::toggled, this,
            [this](bool on) { this->settings.setScansLargeFilesAutomatically(on); });
    connect(&appSettings, &AppSettings::measuresStorageAtLaunchChanged, this, &GeneralSettingsPane::showSettings);
    connect(&appSettings, &AppSettings::scansLargeFilesAutomaticallyChanged, this, &GeneralSettingsPane::showSettings);
}

void GeneralSettingsPane::showSettings()
{
    // setChecked() emits toggled when the state changes, which would call the setters from here.
    // The blockers end with this scope, so the user's next toggle is heard again.
    const QSignalBlocker blockMeasure(measureSwitch_);
    const QSignalBlocker blockLargeFiles(largeFilesSwitch_);
    measureSwitch_->setChecked(settings.measuresStorageAtLaunch());
    largeFilesSwitch_->setChecked(settings.scansLargeFilesAutomatically());
}
