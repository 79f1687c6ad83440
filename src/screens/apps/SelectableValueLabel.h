#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

// A one-line plain-text value the user can select and copy: cut in the
// middle with "…" when narrower than its text (the selection then covers
// what is shown), the whole text read by screen readers and shown as the
// tooltip when cut. It takes the width its place gives it, never more.
class SelectableValueLabel : public QLabel {
    Q_OBJECT

public:
    SelectableValueLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    void setValue(const QString& text);
    QString value() const { return value_; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString value_;
};
