#include "design/KVSheetPresenter.h"

#include "design/DeliberateKeys.h"
#include "design/FocusKeeper.h"
#include "design/FocusRing.h"
#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVSheetActions.h"
#include "design/KVSheetCard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGraphicsEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Draws the sheet while it comes and goes: from a picture of it taken as the
// move starts, scaled from 0.98 about its centre and faded. The picture is the
// sheet's size, not the window's, and is taken once per move rather than once
// per frame (a repaint would take it afresh every frame, with its memory).
// Off while the sheet rests, so the sheet is then drawn directly.
class KVSheetTransition : public QGraphicsEffect {
public:
    explicit KVSheetTransition(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    void setAmount(double value)
    {
        amount = value;
        update();
    }

    // `picture`'s top left `size` (in points) is the sheet.
    void setPicture(const QPixmap& picture, const QSize& size)
    {
        image = picture;
        imageSize = size;
    }

protected:
    void draw(QPainter* painter) override
    {
        if (image.isNull()) {
            drawSource(painter);
            return;
        }
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        const double scale = KVSheetPresenterBase::scaleAt(amount);
        painter->save();
        painter->setOpacity(std::clamp(amount, 0.0, 1.0));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(bounds.center());
        painter->scale(scale, scale);
        painter->translate(-bounds.center());
        const qreal ratio = image.devicePixelRatio();
        painter->drawPixmap(QRectF(bounds.topLeft(), QSizeF(imageSize)), image,
                            QRectF(QPointF(0, 0), QSizeF(imageSize) * ratio));
        painter->restore();
    }

private:
    double amount = 1.0;
    QPixmap image;
    QSize imageSize;
};

// The dimmer with the sheet on it. Takes every click and key meant for what
// lies below while it is shown.
class KVSheetOverlay : public QWidget {
public:
    explicit KVSheetOverlay(KVSheetPresenterBase* ownerPresenter) : QWidget(ownerPresenter), owner(ownerPresenter)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override { return QSize(0, 0); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    // Where the sheet lies: centred, as large as it wants within the overlay
    // (a fixed-width card keeps its width).
    QRect sheetRect(const QWidget* sheet) const
    {
        const int width = std::min(sheet->sizeHint().width(), this->width());
        const int wanted = sheet->hasHeightForWidth() ? sheet->heightForWidth(std::max(width, sheet->minimumWidth()))
                                                      : sheet->sizeHint().height();
        const int height = std::min(wanted, this->height());
        return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The dimmer and the card's shadow come and go with the sheet.
        const double amount = std::clamp(owner->transitionAmount(), 0.0, 1.0);
        QPainter painter(this);
        painter.fillRect(rect(), KVColor::withOpacity(Qt::black, KVSheetPresenterBase::dimmerOpacity * amount));
        if (QWidget* sheet = owner->sheet(); sheet && qobject_cast<KVSheetCard*>(sheet)) {
            const QPointF centre = QRectF(sheet->geometry()).center();
            const double scale = KVSheetPresenterBase::scaleAt(amount);
            painter.setOpacity(amount);
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.translate(-centre);
            KVSheetCard::paintShadow(painter, sheet->geometry());
        }
    }

    void resizeEvent(QResizeEvent*) override { owner->placeSheet(); }

    bool onDimmer(const QPointF& position) const
    {
        const QWidget* sheet = owner->sheet();
        return !sheet || !sheet->geometry().contains(position.toPoint());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        pressedOnDimmer = event->button() == Qt::LeftButton && onDimmer(event->position());
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click =
            std::exchange(pressedOnDimmer, false) && event->button() == Qt::LeftButton && onDimmer(event->position());
        event->accept();
        if (click)
            owner->dimmerClicked();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

    static bool isSheetKey(const QKeyEvent* key)
    {
        return key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier
                   ? key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                   : false;
    }

    bool event(QEvent* event) override
    {
        // Escape and Return belong to the sheet: no shortcut of the screen
        // below may take them first.
        if (event->type() == QEvent::ShortcutOverride && isSheetKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!isSheetKey(event)) {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        // Only deliberate presses get here (DeliberateKeys): holding Return
        // never confirms what its first press opened.
        if (event->key() == Qt::Key_Escape)
            owner->pressCancel();
        else
            owner->pressDefault();
    }

    // Tab and Backtab go round the sheet's own controls only.
    bool focusNextPrevChild(bool next) override
    {
        QList<QWidget*> chain;
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                chain << w;
        if (chain.isEmpty())
            return true;
        const qsizetype at = chain.indexOf(QApplication::focusWidget());
        qsizetype target;
        if (at < 0)
            target = next ? 0 : chain.size() - 1;
        else
            target = (at + (next ? 1 : chain.size() - 1)) % chain.size();
        chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    KVSheetPresenterBase* owner;
    bool pressedOnDimmer = false;
};

KVSheetPresenterBase::KVSheetPresenterBase(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content), overlay_(new KVSheetOverlay(this)),
      transition(new KVAnimation(KVMotion::state, 0.0, this))
{
    DeliberateKeys::install();
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(content_, 0, 0);
    stack->addWidget(overlay_, 0, 0);
    overlay_->hide();
    connect(transition, &KVAnimation::valueChanged, this, [this] {
        if (effect)
            effect->setAmount(transition->value());
        overlay_->update();
    });
    connect(transition, &KVAnimation::finished, this, &KVSheetPresenterBase::settle);
    connect(qApp, &QApplication::focusChanged, this, &KVSheetPresenterBase::focusMoved);
}

KVSheetPresenterBase::~KVSheetPresenterBase()
{
    // Closing a window moves the focus while its widgets are taken down: a
    // presenter half destroyed must not be told.
    disconnect(qApp, &QApplication::focusChanged, this, &KVSheetPresenterBase::focusMoved);
}

QWidget* KVSheetPresenterBase::overlay() const
{
    return overlay_;
}

void KVSheetPresenterBase::showSheet(QWidget* sheet)
{
    if (sheet_) {
        sheet_->hide();
        sheet_->deleteLater();
    }
    sheet_ = sheet;
    effect = nullptr; // went with the sheet it was on
    sheet->setParent(overlay_);
    sheet->installEventFilter(this);
    placeSheet();
    sheet->show();
    const bool starts = !isPresenting_;
    if (starts) {
        // The opener is a control of this screen; a focus elsewhere (the tab
        // bar, or where Qt put it as the screen that asked for the sheet
        // went) opened nothing here.
        QWidget* focused = QApplication::focusWidget();
        const QWidget* area = screenArea();
        focusBefore = focused && area->isAncestorOf(focused) && !overlay_->isAncestorOf(focused) ? focused : nullptr;
        isPresenting_ = true;
        overlay_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        overlay_->raise();
        overlay_->show();
    }
    overlay_->update();
    focusSheet();
    // A sheet that comes in place of another while the first was still on
    // its way keeps the move going; so does one that starts it.
    if (starts || isMoving())
        move(1.0);
}

void KVSheetPresenterBase::removeSheet()
{
    if (!isPresenting_)
        return;
    isPresenting_ = false;
    // On its way out the overlay lets clicks through to the screen.
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    returnFocus();
    move(0.0);
}

void KVSheetPresenterBase::move(double target)
{
    transition->setTarget(target);
    if (!isMoving()) {
        // Instant (animations off): nothing to draw on the way.
        settle();
        return;
    }
    // The picture is taken with the sheet drawn as it is: before the effect
    // is on, with the focus already where the sheet puts it.
    if (effect)
        effect->setEnabled(false);
    const QSize size = sheet_->size();
    const qreal ratio = sheet_->devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (picture.width() < pixels.width() || picture.height() < pixels.height())
        picture = QPixmap(pixels.expandedTo(picture.size()));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    sheet_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    if (!effect) {
        effect = new KVSheetTransition;
        sheet_->setGraphicsEffect(effect);
    }
    effect->setPicture(picture, size);
    effect->setAmount(transition->value());
    effect->setEnabled(true);
}

bool KVSheetPresenterBase::isMoving() const
{
    return transition->value() != transition->target();
}

double KVSheetPresenterBase::transitionAmount() const
{
    return transition->value();
}

QSize KVSheetPresenterBase::transitionPictureSize() const
{
    return effect && effect->isEnabled() && sheet_ ? sheet_->size() : QSize();
}

double KVSheetPresenterBase::scaleAt(double amount)
{
    return startScale + (1.0 - startScale) * amount;
}

void KVSheetPresenterBase::settle()
{
    if (isMoving())
        return;
    if (effect) {
        effect->setEnabled(false);
        effect->setPicture(QPixmap(), QSize());
    }
    if (!isPresenting_ && transition->value() == 0.0) {
        overlay_->hide();
        if (sheet_) {
            sheet_->hide();
            sheet_->deleteLater();
            sheet_ = nullptr;
            effect = nullptr;
        }
    }
    overlay_->update();
}

void KVSheetPresenterBase::placeSheet()
{
    if (sheet_)
        sheet_->setGeometry(overlay_->sheetRect(sheet_));
}

bool KVSheetPresenterBase::eventFilter(QObject* watched, QEvent* event)
{
    // A sheet whose content changes size is centred again.
    if (watched == sheet_ && event->type() == QEvent::LayoutRequest)
        placeSheet();
    return QWidget::eventFilter(watched, event);
}

namespace {

bool takesTab(const QWidget* w, const QWidget* within)
{
    return within->isAncestorOf(w) && w->isVisibleTo(within) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

bool isNamed(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face && !face->text(QAccessible::Name).trimmed().isEmpty();
}

// The first control inside `within` that Tab reaches and, when `named`, that
// a screen reader can name; nullptr when there is none.
QWidget* firstControl(QWidget* within, bool named)
{
    for (QWidget* w = within ? within->nextInFocusChain() : nullptr; w && w != within; w = w->nextInFocusChain()) {
        if (takesTab(w, within) && (!named || isNamed(w)))
            return w;
    }
    return nullptr;
}

} // namespace

void KVSheetPresenterBase::focusSheet()
{
    // Its default button first, so that the ring is on what Return does;
    // else its cancel button (the only way out of a sheet that only shows),
    // else the first named control, never an unnamed stop.
    QWidget* target = nullptr;
    if (QAbstractButton* confirm = KVSheetActions::defaultButton(sheet_); confirm && takesTab(confirm, sheet_))
        target = confirm;
    else if (QAbstractButton* cancel = KVSheetActions::cancelButton(sheet_); cancel && takesTab(cancel, sheet_))
        target = cancel;
    if (!target)
        target = firstControl(sheet_, true);
    if (!target)
        target = firstControl(sheet_, false);
    QWidget* focus = target ? target : static_cast<QWidget*>(overlay_);
    focus->setFocus(Qt::OtherFocusReason);
    // The ring shows what Return does, however the sheet was opened.
    FocusRing::show(focus);
}

QWidget* KVSheetPresenterBase::screenArea() const
{
    if (const FocusKeeper* keeper = FocusKeeper::of(this))
        return keeper->area();
    return parentWidget() ? parentWidget() : const_cast<KVSheetPresenterBase*>(this);
}

bool KVSheetPresenterBase::mayHoldFocus(const QWidget* widget) const
{
    if (widget == overlay_ || overlay_->isAncestorOf(widget))
        return true;
    return widget != this && !widget->isAncestorOf(this) && widget != content_ && !content_->isAncestorOf(widget);
}

void KVSheetPresenterBase::focusMoved(QWidget* old, QWidget* now)
{
    if (!isPresenting_)
        return;
    // A focus lost to nothing from inside the sheet, or moved where it may
    // not be, is put back once whoever moved it is done.
    const bool lostFromSheet = !now && old && overlay_->isAncestorOf(old);
    if (lostFromSheet || (now && now->window() == window() && !mayHoldFocus(now)))
        QMetaObject::invokeMethod(this, &KVSheetPresenterBase::keepFocusInSheet, Qt::QueuedConnection);
}

void KVSheetPresenterBase::keepFocusInSheet()
{
    if (!isPresenting_ || !sheet_ || !isVisible() || isUnderSheet(this))
        return;
    QWidget* focused = QApplication::focusWidget();
    const bool stray = focused ? focused->window() == window() && !mayHoldFocus(focused) : window()->isActiveWindow();
    if (stray)
        focusSheet();
}

void KVSheetPresenterBase::focusSheetOnShow()
{
    if (!isPresenting_ || !sheet_ || !isVisible() || isUnderSheet(this))
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused ? focused->window() == window() && !overlay_->isAncestorOf(focused) : window()->isActiveWindow())
        focusSheet();
}

void KVSheetPresenterBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A sheet that came while the screen was hidden takes the focus as the
    // screen shows.
    if (!isPresenting_)
        return;
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !overlay_->isAncestorOf(focused))
        QMetaObject::invokeMethod(this, &KVSheetPresenterBase::focusSheetOnShow, Qt::QueuedConnection);
}

void KVSheetPresenterBase::returnFocus()
{
    // A focus moved elsewhere already stands (in another window, or on a
    // control the code that closed the sheet chose), unless it is on the
    // presenter or a widget around it, where no one works.
    QWidget* focused = QApplication::focusWidget();
    if (focused && !overlay_->isAncestorOf(focused) && focused != overlay_ && focused != this
        && !focused->isAncestorOf(this))
        return;
    // Back to the control that opened the sheet; when that is gone, hidden,
    // disabled or no longer a focus stop, to the item's own control (its
    // row), else to where the screen keeps the focus (its list), else to the
    // screen's first control.
    const auto takesFocus = [this](const QWidget* widget) {
        return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
               && widget->window() == window() && !isUnderSheet(widget);
    };
    QWidget* target = takesFocus(focusBefore) ? focusBefore.data() : nullptr;
    if (QWidget* control = itemControl(); !target && takesFocus(control))
        target = control;
    if (!target) {
        if (const FocusKeeper* keeper = FocusKeeper::of(content_))
            target = keeper->place() ? keeper->place() : keeper->area();
    }
    if (!target)
        target = firstControl(content_, true);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    else if (focused)
        focused->clearFocus();
    focusBefore = nullptr;
}

bool KVSheetPresenterBase::isUnderSheet(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        const auto* presenter = qobject_cast<const KVSheetPresenterBase*>(w);
        if (presenter && presenter->isPresenting() && presenter->content()
            && (presenter->content() == widget || presenter->content()->isAncestorOf(widget)))
            return true;
    }
    return false;
}

bool KVSheetPresenterBase::press(QAbstractButton* button) const
{
    if (!isPresenting_ || !button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool KVSheetPresenterBase::pressCancel()
{
    return press(KVSheetActions::cancelButton(sheet_));
}

bool KVSheetPresenterBase::pressDefault()
{
    return press(KVSheetActions::defaultButton(sheet_));
}
