#pragma once

#include "design/KVStatusPill.h"

#include <QStringList>
#include <QWidget>

class KVIconBadge;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A message block tinted by its tone: the tone's symbol in a KVIconBadge;
// beside it `title` in KVFont::headline, each of `lines` under it in
// KVFont::caption and KVColor::textSecondary (wrapping, never cut; a long file
// name breaks where it must), then the actions in a row (spacing 8, 4 points
// of extra space above). Padded 16 on all edges, full width, on the tone's
// colour at 0.06 with an outline of the tone's colour at 0.28, rounded with
// radius 12.
//
// Read by a screen reader as one element (title and lines together); its
// action buttons stay reachable inside it. A notice without actions shows no
// actions row.
//
// Usage:
//   auto* notice = new KVNotice(KVStatusPill::Tone::warning, "Some folders couldn't be read", lines);
//   notice->addAction(openSettingsButton);
class KVNotice : public QWidget {
    Q_OBJECT

public:
    KVNotice(KVStatusPill::Tone tone, const QString& title, const QStringList& lines, QWidget* parent = nullptr);

    void setTone(KVStatusPill::Tone tone);
    void setTitle(const QString& title);
    void setLines(const QStringList& lines);
    // Appends a button (or any view) to the actions row.
    void addAction(QWidget* action);

    KVStatusPill::Tone tone() const { return tone_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QList<QLabel*> lineLabels() const { return lineLabels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KVStatusPill::Tone tone_;
    KVIconBadge* badge;
    QLabel* titleLabel_;
    QVBoxLayout* column;
    QList<QLabel*> lineLabels_;
    QWidget* actionsRow;
    QHBoxLayout* actionsLayout;
};
