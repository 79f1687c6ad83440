/*
 * Combines a line edit, a symbol and a clear button into a search box, and turns typing and keys
 * into two signals. Typing, the clear button and Escape in a filled field end in textEdited, while
 * setText only shows the text, so a caller can write text back from its handler without a loop.
 * The event filter sits on the line edit because that is the widget that receives the keys.
 */
#include "design/KVSearchField.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVPainter.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int horizontalPadding = 10;
constexpr int partSpacing = 6;
constexpr qreal radius = 7.0;
constexpr double symbolSize = 11.0;

// A plain button that shows only a symbol.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(const QString& symbolName, const QString& label, QWidget* parent)
        : QAbstractButton(parent), symbol(symbolName)
    {
        setAccessibleName(label);
        setCursor(Qt::ArrowCursor);
        // Tab reaches the button, but a click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        const int side = QFontMetrics(KVSymbol::font(symbolSize)).height();
        return QSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        KVPainter::symbol(painter, rect(), symbol, symbolSize,
                          isDown() ? KVColor::textSecondary : KVColor::textTertiary);
        if (KVPainter::hasKeyboardFocus(this))
            KVPainter::focusRing(painter, rect(), width() / 2.0, KVColor::accent);
    }

private:
    QString symbol;
};

} // namespace

KVSearchField::KVSearchField(const QString& placeholder, const QString& text, QWidget* parent)
    : QWidget(parent), lineEdit_(new QLineEdit(this)),
      clearButton_(new SymbolButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Clear search"), this))
{
    setFixedHeight(fieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    row->setSpacing(partSpacing);
    row->addWidget(KVText::symbol(QStringLiteral("magnifyingglass"), symbolSize, KVColor::textTertiary));
    // The stretch gives the line edit all spare width, including the clear button's place while
    // that is hidden.
    row->addWidget(lineEdit_, 1);
    row->addWidget(clearButton_);

    lineEdit_->setFrame(false);
    lineEdit_->setFont(KVFont::body());
    lineEdit_->setPlaceholderText(placeholder);
    lineEdit_->setAccessibleName(placeholder);
    lineEdit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = lineEdit_->palette();
    // A palette keeps separate colours for each group, so setting only the active one would change
    // the look when the window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Lets the rounded background from paintEvent show through.
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Text, KVColor::textPrimary);
        palette.setColor(group, QPalette::PlaceholderText, KVColor::textTertiary);
    }
    lineEdit_->setPalette(palette);
    lineEdit_->setTextMargins(0, 0, 0, 0);

    lineEdit_->installEventFilter(this);
    // QLineEdit emits textEdited only for the user's edits, not for its own setText, which keeps
    // setText here silent.
    connect(lineEdit_, &QLineEdit::textEdited, this, &KVSearchField::edited);
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        setText(QString());
        lineEdit_->setFocus(Qt::OtherFocusReason);
        // Emitted last, so listeners find the field already empty and focused.
        emit textEdited(QString());
    });
    setText(text);
}

void KVSearchField::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end, so text the caller merely echoes back is
    // skipped and the cursor stays put.
    if (lineEdit_->text() != text)
        lineEdit_->setText(text);
    // Runs even when the text is unchanged: the constructor relies on it to hide the button for an
    // empty text.
    clearButton_->setVisible(showsClearButton(text));
}

QString KVSearchField::text() const
{
    return lineEdit_->text();
}

void KVSearchField::edited(const QString& text)
{
    clearButton_->setVisible(showsClearButton(text));
    emit textEdited(text);
}

bool KVSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit_ || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored because macOS sets it on arrow keys. With any other modifier,
    // such as Shift+Down, the key stays with the line edit.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool escape = plain && key->key() == Qt::Key_Escape;
    const bool down = plain && key->key() == Qt::Key_Down;
    if (!escape && !down)
        return QWidget::eventFilter(watched, event);
    // Accepting the ShortcutOverride claims the key before window shortcuts see it; Qt then
    // delivers it as a KeyPress, which does the work below.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true; // Escape and Down are the field's, not the window's
    // With "abc" in the field, the first Escape empties it and the second asks to leave. Down
    // leaves at once and keeps the text.
    if (escape && !lineEdit_->text().isEmpty()) {
        setText(QString());
        emit textEdited(QString());
    } else {
        emit leaveRequested(escape ? Qt::Key_Escape : Qt::Key_Down);
    }
    return true;
}

void KVSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KVPainter::fill(painter, rect(), radius, KVColor::surfaceRaised);
    KVPainter::stroke(painter, rect(), radius, KVColor::border);
}
