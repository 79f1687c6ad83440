#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QString>

// A plain-text label that wraps onto as many lines as it needs and is never
// cut: lines break between words, and a word wider than the label (a long
// file name or path) breaks wherever it must. A QLabel that wraps only
// between words would instead demand the width of its longest word and push
// the surrounding view wider than its place.
//
// Usage: auto* line = new KVWrappingLabel(failureLine, KVFont::caption(), KVColor::textSecondary);
class KVWrappingLabel : public QLabel {
    Q_OBJECT

public:
    KVWrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The height of the text laid out in lines `width` points wide, drawn with
    // `painter` at `origin` when given.
    int layoutText(int width, QPainter* painter = nullptr, QPoint origin = QPoint()) const;
    // layoutText(width) without a painter, kept for the text and font it was
    // worked out for: a layout pass asks for the same few widths many times.
    int textHeight(int width) const;

    struct Heights {
        QString text;
        QFont font;
        QHash<int, int> byWidth;
    };
    mutable Heights heights;
};
