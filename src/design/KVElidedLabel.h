#pragma once

#include "design/KVStaticTextWidget.h"

#include <QColor>

// One line of plain text that never wraps: when the widget is narrower than
// the text, the text is cut with "…" at the end (Qt::ElideRight) or in the
// middle (Qt::ElideMiddle, for names whose beginning and end both matter).
// Screen readers read the whole text. Publishes its first baseline, so it
// lines up in a KVBaselineRow.
//
// Usage: auto* name = new KVElidedLabel(fileName, KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle);
class KVElidedLabel : public KVStaticTextWidget {
    Q_OBJECT

public:
    KVElidedLabel(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode = Qt::ElideRight,
                  QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }

    // The text as drawn in `width` points: whole, or cut with "…".
    QString shownText(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    Qt::TextElideMode mode;
};
