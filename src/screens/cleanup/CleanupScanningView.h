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
    const ScanProgress& progress() const { return progress_; }

    QPushButton* cancelButton() const { return cancelButton_; }
    KVElidedLabel* statusLabel() const { return statusLabel_; }
    KVNumericText* percentText() const { return percentText_; }
    KVProgressBar* progressBar() const { return progressBar_; }
    KVElidedLabel* pathLabel() const { return pathLabel_; }
    // "Items found", "Potential space", "Checking".
    const QList<KVMetricBlock*>& figures() const { return figures_; }
    const QList<CleanupCategoryCard*>& cards() const { return cards_; }
    ColumnGrid* figureGrid() const { return figureGrid_; }
    ColumnGrid* cardGrid() const { return cardGrid_; }

signals:
    void cancelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeProgressPanel();
    QWidget* makeChecks();

    ScanProgress progress_;
    std::optional<FilePath> homeFolder;
    bool shown = false;
    QPushButton* cancelButton_;
    KVElidedLabel* statusLabel_ = nullptr;
    KVNumericText* percentText_ = nullptr;
    KVProgressBar* progressBar_ = nullptr;
    KVElidedLabel* pathLabel_ = nullptr;
    QList<KVMetricBlock*> figures_;
    QList<CleanupCategoryCard*> cards_;
    ColumnGrid* figureGrid_ = nullptr;
    ColumnGrid* cardGrid_ = nullptr;
};
