#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class KVNumericText;
class QHBoxLayout;

// The floating bar that sums up a selection and offers its actions: `title`
// in KVFont::headline and `detail` in KVFont::body and KVColor::textSecondary
// (both rolling when their figures change), a flexible space, then the
// actions; 12 points between the parts, padded 16 left and right and 12 above
// and below, on KVColor::surfaceRaised with a KVColor::borderStrong outline,
// rounded with radius 12, over a soft black shadow (0.4, blur 12, 8 down).
//
// The widget spans the width of the screen it is laid over and brings its own
// margins: the bar is at most 1072 points wide, centred, and keeps 24 points
// from the sides and the bottom. Screens place it over the bottom of their
// scroll area and keep their content clear of it.
//
// Read as a container labelled "<title>, <detail>" whose parts stay reachable.
class KVActionBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumBarWidth = 1072;
    static constexpr int outerMargin = 24;
    static constexpr int cornerRadius = 12;

    KVActionBar(const QString& title, const QString& detail, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    // Both texts at once, without rolling: for a bar on its way in, whose
    // texts show whole from its first frame.
    void showTexts(const QString& title, const QString& detail);
    // Appends a button (or any view) after the flexible space.
    void addAction(QWidget* action);

    QString title() const;
    QString detail() const;
    // Whether a text is on its way from one value to the next.
    bool isRolling() const;

    // Where the bar itself lies in the widget when it is `size` big.
    static QRect barRect(const QSize& size);
    // The accessibility label: the title, ", " and the detail.
    static QString accessibilityLabel(const QString& title, const QString& detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relabel();

    QWidget* bar;
    QHBoxLayout* row;
    KVNumericText* titleText;
    KVNumericText* detailText;
};
