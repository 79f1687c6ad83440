#pragma once

#include "engine/models/ScanProgress.h"
#include "platform/FilePath.h"

#include <QList>
#include <QWidget>

#include <optional>

class CleanupCategoryCard;
class ColumnGrid;
class KVElidedLabel;
class KVMetricBlock;
class KVNumericText;
class KVProgressBar;
class QPushButton;

// The Cleanup screen while a scan runs: the header with "Cancel" (Escape),
// the latest report (status line with its percentage, a bar, the path being
// looked at and three running figures) and the four checks with their status.
// Each new report updates the view in place; "Cancel" emits cancelRequested.
class CleanupScanningView : public QWidget {
    Q_OBJECT

public:
    static constexpr int blockSpacing = 24;

    // `home` is written as "~" in the path being looked at.
    CleanupScanningView(const ScanProgress& progress, std::optional<FilePath> home, QWidget* parent = nullptr);

    void setProgress(const ScanProgress& progress);
    const ScanProgress& progress() const { return m_progress; }

    QPushButton* cancelButton() const { return m_cancel; }
    KVElidedLabel* statusLabel() const { return m_status; }
    KVNumericText* percentText() const { return m_percent; }
    KVProgressBar* progressBar() const { return m_bar; }
    KVElidedLabel* pathLabel() const { return m_path; }
    // "Items found", "Potential space", "Checking".
    const QList<KVMetricBlock*>& figures() const { return m_figures; }
    const QList<CleanupCategoryCard*>& cards() const { return m_cards; }
    ColumnGrid* figureGrid() const { return m_figureGrid; }
    ColumnGrid* cardGrid() const { return m_cardGrid; }

signals:
    void cancelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeProgressPanel();
    QWidget* makeChecks();

    ScanProgress m_progress;
    std::optional<FilePath> m_home;
    bool m_shown = false;
    QPushButton* m_cancel;
    KVElidedLabel* m_status = nullptr;
    KVNumericText* m_percent = nullptr;
    KVProgressBar* m_bar = nullptr;
    KVElidedLabel* m_path = nullptr;
    QList<KVMetricBlock*> m_figures;
    QList<CleanupCategoryCard*> m_cards;
    ColumnGrid* m_figureGrid = nullptr;
    ColumnGrid* m_cardGrid = nullptr;
};
