#pragma once

#include <QString>
#include <QWidget>

class KVPanel;
class QLabel;
class QVBoxLayout;

// One group of a settings pane: an optional header, a panel holding the
// group's rows with a hairline between two rows, and an optional footer
// caption under the panel.
class SettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSection(const QString& headerLabel_ = QString(), QWidget* parent = nullptr);

    // Appends a row to the panel, after a hairline unless it is the first.
    void addRow(QWidget* row);
    // Sets the caption under the panel (none while empty).
    void setFooter(const QString& footerLabel_);

    QLabel* headerLabel() const { return headerLabel_; }
    QLabel* footerLabel() const { return footerLabel_; }
    KVPanel* panel() const { return panel_; }

private:
    QLabel* headerLabel_ = nullptr;
    KVPanel* panel_;
    QVBoxLayout* rows;
    QLabel* footerLabel_;
};
