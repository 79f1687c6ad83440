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
    const ScanProgress& progress() const { return shownProgress; }

    QPushButton* cancelButton() const { return cancel; }
    KVElidedLabel* statusLabel() const { return status; }
    KVNumericText* percentText() const { return percent; }
    KVProgressBar* progressBar() const { return bar; }
    KVElidedLabel* pathLabel() const { return path; }
    // "Items found", "Potential space", "Checking".
    const QList<KVMetricBlock*>& figures() const { return figureList; }
    const QList<CleanupCategoryCard*>& cards() const { return cardList; }
    ColumnGrid* figureGrid() const { return figureColumns; }
    ColumnGrid* cardGrid() const { return cardColumns; }

signals:
    void cancelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeProgressPanel();
    QWidget* makeChecks();

    ScanProgress shownProgress;
    std::optional<FilePath> homeFolder;
    bool shown = false;
    QPushButton* cancel;
    KVElidedLabel* status = nullptr;
    KVNumericText* percent = nullptr;
    KVProgressBar* bar = nullptr;
    KVElidedLabel* path = nullptr;
    QList<KVMetricBlock*> figureList;
    QList<CleanupCategoryCard*> cardList;
    ColumnGrid* figureColumns = nullptr;
    ColumnGrid* cardColumns = nullptr;
};
