#pragma once

#include "design/KVNamedFigure.h"

#include <QFont>
#include <QString>
#include <QWidget>

// The base of a widget that paints one line of text of its own: it keeps the
// text, lets screen readers read it as static text, publishes its first
// baseline (so it lines up in a KVBaselineRow) and lays itself out again when
// the text changes. The subclass paints.
class KVStaticTextWidget : public QWidget, public KVNamedFigure {
    Q_OBJECT

public:
    void setText(const QString& text);
    QString text() const { return text_; }
    // Read as its text.
    QString figureName() const override;

protected:
    // `baseline` is the first baseline's distance from the widget's top.
    KVStaticTextWidget(const QString& text, const QFont& font, int baseline, QWidget* parent);

private:
    QString text_;
};
