#pragma once

#include "design/KVBackdrop.h"
#include "design/KVNamedFigure.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KVAnimation;
class QFontMetrics;

// One line of text whose changes roll like a counter: when the text changes,
// the characters that differ slide up and fade out while their successors
// rise from below and fade in (the characters that stay the same at the same
// place keep still when the old and new texts have the same length; otherwise
// the whole text rolls). Each character is drawn once: what leaves at its
// old place, what arrives at its new one. Eased with KVMotion::fade at the small motions' frame rate
// (KVMotion::smallMotionFrameMs); instant when animations are off or while
// the text is scrolled out of view. Digits of the UI face are tabular, so
// counts do not shift sideways. A frame repaints the columns of the
// characters that move only.
//
// A text that changes again while it rolls (reports faster than a roll)
// shows at once, and goes on doing so while the changes keep coming within a
// roll's length of each other; a change after a quiet roll's length rolls
// again.
//
// Everything is drawn inside the text box (textBox()): one line high, as wide
// as the widget, so a roll never reaches a neighbour such as a label above.
// While a text rolls into a narrower one the widget keeps the wider text's
// width, so the text that leaves is never cut short.
// The outgoing text leaves the box at its top as the incoming one enters at
// its bottom, one line apart, so the two never stack.
//
// Used for changing counts and sizes (the action bar's texts). Text is plain
// and cut with "…" when the widget is too narrow.
class KVNumericText : public QWidget, public KVNamedFigure {
    Q_OBJECT

public:
    KVNumericText(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    // Shows `text` at once, ending any roll (the last figure of a run, before
    // its view goes).
    void showText(const QString& text);
    QString text() const { return text_; }
    // Read as its text.
    QString figureName() const override;
    void setColor(const QColor& color);
    // The surface the text stands on, painted under it (KVBackdrop): with
    // one the widget is opaque and a frame of a roll repaints it alone.
    void setBackdrop(const KVBackdrop& backdrop);

    // Whether the roll is under way (false once it has finished or when
    // animations are off).
    bool isRolling() const;

    // The box the text is drawn in, inside a widget of size `slot` showing
    // lines `lineHeight` high: the slot's width, one line high (less when the
    // slot is lower), centred on the slot's height.
    static QRect textBox(const QSize& slot, int lineHeight);

    // Paints into `box` (one line of `font`, centred on its height) what the
    // widget shows `progress` of the way (0 ... 1) through a roll from
    // `previous` to `text`: at 0, `previous` alone; at 1, `text` alone. Each
    // text lies at the left or the right of the box (`alignment`). For lists
    // that paint their rows.
    static void paintRoll(QPainter& painter, const QRect& box, const QString& previous, const QString& text,
                          double progress, const QFont& font, const QColor& color, Qt::Alignment alignment);

    // What a roll draws: a text that stays, leaves upwards or arrives from
    // below, at its place along the line.
    enum class Motion { stays, leaves, arrives };
    // What of the two texts moves, and where along its text each part lies.
    struct Part {
        QString text;
        int x;
        Motion motion;

        friend bool operator==(const Part&, const Part&) = default;
    };
    // The parts of a roll from `previous` to `text`: every character of
    // `previous` once, at its place in `previous`, as staying or leaving;
    // every character of `text` once, at its place in `text`, as staying or
    // arriving. A character stays only where both texts have it at the same
    // place (so nothing is drawn over what leaves); texts of different
    // lengths roll whole.
    static std::vector<Part> rollParts(const QString& previous, const QString& text, const QFontMetrics& metrics);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A part of a roll drawn once per change into a picture of its own, so
    // the frames of a roll only move and fade pictures: no text layout, and
    // a faded picture blends row by row where faded text would blend pixel
    // by pixel.
    struct Piece {
        QPixmap picture;
        // Where the picture goes, its text's baseline on the line's.
        QPointF offset;
        Motion motion;
    };
    // How far up a part is moved and how opaque it is at `progress`.
    static double rollShift(Motion motion, double progress, int lineHeight);
    static double rollOpacity(Motion motion, double progress);

    // The width the widget asks for: the text's, or during a roll the
    // wider of the two texts on show.
    int heldWidth() const;
    // Asks the layout for heldWidth() when it changed.
    void fitWidth();
    void layOutRoll();
    // Keeps the font's line height and average character width.
    void measureFont();
    // What a frame of the roll repaints: the columns of the characters that
    // move (the whole text while it is cut short).
    QRect rollArea() const;
    // Works out the parts of the roll from `previous` to the text
    // (rollParts) and the columns of those that move.
    void measureRoll();
    void drawRolling(QPainter& painter, double progress) const;
    // The current text cut to the widget's width, worked out once per text and width.
    const QString& shownText();
    // The text at rest, laid out once per text, width and font: a frame that
    // repaints it draws its glyphs without shaping them again.
    const QStaticText& restingText();

    QString text_;
    QString previous;
    // When the text last changed, by the small motions' clock.
    std::optional<qint64> lastChange;
    // That change came faster than a roll settles (and showed at once).
    bool changingQuickly = false;
    QColor color;
    KVBackdrop backdrop;
    KVAnimation* roll;
    // The columns the characters that move cover, with room for glyphs
    // that reach past their advance, from the text box's left.
    int movingLeft = 0;
    int movingRight = 0;
    // The parts of the roll from `previous` to the text, in the font's
    // measures (measureRoll).
    std::vector<Part> rollingParts;
    int currentWidth = 0;
    int previousWidth = 0;
    // The width the size hint gives.
    int hintedWidth = 0;
    // Of the font, measured once per font (measureFont).
    int lineHeight = 0;
    int charWidth = 0;
    std::vector<Piece> pieces;
    QString elided;
    int elidedWidth = -1;
    QStaticText resting;
    bool restingLaidOut = false;
    // The key of the font, colour and pixel ratio the pieces are drawn in.
    QString pieceStyle;
    qreal pieceStyleRatio = 0.0;
};
