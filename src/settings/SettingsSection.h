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
    explicit SettingsSection(const QString& header = QString(), QWidget* parent = nullptr);

    // Appends a row to the panel, after a hairline unless it is the first.
    void addRow(QWidget* row);
    // Sets the caption under the panel (none while empty).
    void setFooter(const QString& footer);

    QLabel* headerLabel() const { return header; }
    QLabel* footerLabel() const { return footer; }
    KVPanel* panel() const { return card; }

private:
    QLabel* header = nullptr;
    KVPanel* card;
    QVBoxLayout* rows;
    QLabel* footer;
};
