#pragma once

#include <QCheckBox>

class KVHoverAnimator;
class QPainter;

// The selection box of list rows: a small checkbox with three states (off,
// mixed, on), no visible title, an accessibility label, and a signal for
// every click. It keeps no selection of its own: the owner holds the truth,
// changes it on toggleRequested and passes the new state back with
// setState(). A click never changes what the box shows by itself, so it
// always shows the owner's state, and a box that is on or off never reaches
// mixed.
//
// Drawn as a 14-point rounded box (radius 4) in a 20 x 20 control of fixed
// size: off, KVColor::surfaceRaised with a KVColor::borderStrong outline
// (KVColor::surfaceHover under the pointer); on and mixed, KVColor::accent
// (KVColor::accentPressed while pressed) with a white check mark or dash.
// Space toggles it when it has keyboard focus (reached with Tab, which shows a
// focus ring). Screen readers see a checkbox with the label and the state; the
// toggle they offer emits toggleRequested like a click.
//
// Usage:
//   auto* box = new NativeCheckbox(NativeCheckbox::State::on, item.name);
//   connect(box, &NativeCheckbox::toggleRequested, this, [this, id] { toggle(id); });
class NativeCheckbox : public QCheckBox {
    Q_OBJECT

public:
    enum class State { off, mixed, on };

    static constexpr int side = 20;
    static constexpr int boxSide = 14;
    static constexpr int boxRadius = 4;

    NativeCheckbox(State state, const QString& label, QWidget* parent = nullptr);

    // Shows `state`: mixed is allowed exactly while the state is mixed.
    void setState(State state);
    State state() const { return state_; }
    // The accessibility label; never drawn.
    void setLabel(const QString& label);
    QString label() const { return accessibleName(); }

    // The control's check state for `state`.
    static Qt::CheckState controlState(State state);
    // Draws the box of `state` in `box` (boxSide square): filled with the
    // accent (pressed: accentPressed) and a mark when on or mixed, else with
    // `offFill` and a borderStrong outline (KVCheckBoxStyle draws the boxes of
    // labelled check boxes with it).
    static void paintBox(QPainter& painter, const QRectF& box, State state, bool pressed, const QColor& offFill);

    // Paints the box of `state` centred in `rect`, as the control does: `hover`
    // (0...1) is the pointer highlight of an empty box, `pressed` the pressed
    // shade, `focused` the focus ring. For lists that paint their rows.
    static void paint(QPainter& painter, const QRectF& rect, State state, double hover, bool pressed, bool focused,
                      bool enabled = true);

    QSize sizeHint() const override { return QSize(side, side); }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Once for every click (and every toggle by a screen reader).
    void toggleRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override;
    void checkStateSet() override;

private:
    void apply();

    State state_;
    bool applying = false;
    KVHoverAnimator* hover;
};
