#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class KVAnimation;
class QAbstractButton;
class KVSheetOverlay;
class KVSheetTransition;

// The part of KVSheetPresenter that does not depend on the item type: holds a
// screen's content and, while a sheet is shown, an overlay above it (a sibling
// of the content, never inside it): a black dimmer at 0.45 over the whole
// content and the sheet centred on it, with the shadow of a KVSheetCard.
//
// The sheet comes and goes by scaling from 0.98 about its centre and fading,
// its dimmer and shadow fading with it, with KVMotion::state; replacing one
// sheet by another shows the new one at once. On the way the sheet is drawn
// from one picture of it taken as the move starts (a change inside the sheet
// shows once it has arrived), so a move costs the same over any screen and
// at any window size. While a sheet is shown:
//  - the keyboard focus is inside it, with the focus ring shown: on its
//    default button while that is enabled (so that the ring shows from the
//    first frame what Return does), else on its cancel button, else on its
//    first named control reached with Tab, else on the overlay. Tab cycles
//    within it. Whatever else puts the focus under the dimmer, on the
//    presenter or on a widget around it (a screen that takes the focus as
//    it is shown, a control of the content) gives it back to the sheet once
//    that turn of the event loop is over, and so does a shown presenter
//    whose sheet came while it was hidden;
//  - when it goes the focus returns to the control of the screen that had
//    it before (the opener); when there was none there (the focus was in the
//    tab bar, or on a screen since left) or it is gone, hidden, disabled or
//    under another sheet, to the control that stands for the item in the
//    content (itemControl: the row the sheet is about), else to the place
//    the screen's FocusKeeper names (its list), else to the first named
//    control of the content;
//  - Escape presses its cancel button. Return (or Enter) presses the button
//    that shows the focus ring (DeliberateKeys) and, with the ring on no
//    button, the default button while that is enabled (KVSheetActions). Both act on
//    a deliberate press only (DeliberateKeys: a repeat, flagged or not, and a
//    key held since before the sheet came do nothing); the screen below gets
//    neither key;
//  - a single click on the dimmer presses the cancel button and then, if the
//    sheet is still there, dismisses it; clicks on the sheet stay on it.
class KVSheetPresenterBase : public QWidget {
    Q_OBJECT

public:
    static constexpr double dimmerOpacity = 0.45;
    static constexpr double startScale = 0.98;

    QWidget* content() const { return content_; }
    // The sheet shown (also while it fades in or out), or nullptr.
    QWidget* sheet() const { return sheet_; }
    QWidget* overlay() const;
    // Whether a sheet is shown and not on its way out.
    bool isPresenting() const { return isPresenting_; }
    // Whether the sheet is on its way in or out, how far in it is (0 to 1),
    // and the size of the picture drawn on the way (empty at rest).
    bool isMoving() const;
    double transitionAmount() const;
    QSize transitionPictureSize() const;

    // The sheet's scale at `amount` of the way in: 0.98 at 0, 1 at 1.
    static double scaleAt(double amount);

    // Escape and Return as the sheet's buttons take them; false when there is
    // no such button or it is disabled.
    bool pressCancel();
    bool pressDefault();

    // Whether a shown sheet (not on its way out) covers `widget`: `widget`
    // lies in the content of a presenter that is presenting.
    static bool isUnderSheet(const QWidget* widget);

protected:
    KVSheetPresenterBase(QWidget* content, QWidget* parent);
    ~KVSheetPresenterBase() override;

    // Shows `sheet` (the presenter owns it), with the transition when no sheet
    // is shown, else in place of the current one at once.
    void showSheet(QWidget* sheet);
    // Takes the sheet away with the transition.
    void removeSheet();
    // A single click on the dimmer.
    virtual void dimmerClicked() = 0;

    // The control of the content that stands for the item of the sheet
    // shown last (its row), or nullptr.
    virtual QWidget* itemControl() const { return nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class KVSheetOverlay;

    bool press(QAbstractButton* button) const;
    // Moves the sheet towards `target` (1 in, 0 out) with the transition.
    void move(double target);
    void settle();
    void placeSheet();
    void focusSheet();
    void returnFocus();
    // The area whose controls may open a sheet and get the focus back: the
    // screen's (its FocusKeeper's area), else the widget around the
    // presenter.
    QWidget* screenArea() const;
    // Whether `widget` may hold the focus while the sheet is shown: it is
    // neither under the dimmer nor the presenter or a widget around it.
    bool mayHoldFocus(const QWidget* widget) const;
    void focusMoved(QWidget* old, QWidget* now);
    // Puts the focus back into the sheet when it is shown, not itself under
    // another sheet, and the focus of its window went where it may not be.
    void keepFocusInSheet();
    // Gives the focus to the sheet of a presenter just shown, unless it is
    // there already or in another window.
    void focusSheetOnShow();

    QWidget* content_;
    KVSheetOverlay* overlay_;
    // On the sheet shown (which owns it) once it has moved; else none.
    QPointer<KVSheetTransition> effect;
    KVAnimation* transition;
    // The sheet's picture while it moves; kept, and reused when large enough.
    QPixmap picture;
    QPointer<QWidget> sheet_;
    QPointer<QWidget> focusBefore;
    bool isPresenting_ = false;
};

// A screen's content with an in-window sheet for an optional item (compared
// with ==): while the item is present the sheet built for it by `sheet` is
// shown over the dimmed content (see KVSheetPresenterBase). The caller owns
// the item: setItem() shows or removes the sheet; a click on the dimmer
// clears it and reports that through onItemChange. Setting an item that is
// equal to the present one changes nothing; a different one rebuilds the
// sheet in place.
//
// Usage:
//   auto* screen = new KVSheetPresenter<FilePath>(list, [this](const FilePath& p) {
//       return new KVTrashConfirmSheet(...);
//   });
//   screen->onItemChange = [this](const std::optional<FilePath>& item) { pending = item; };
//   screen->setItem(path);
template <typename Item>
class KVSheetPresenter : public KVSheetPresenterBase {
public:
    using SheetBuilder = std::function<QWidget*(const Item&)>;

    KVSheetPresenter(QWidget* content, SheetBuilder sheet, QWidget* parent = nullptr)
        : KVSheetPresenterBase(content, parent), build(std::move(sheet))
    {
    }

    void setItem(std::optional<Item> item)
    {
        if (item == item_)
            return;
        item_ = std::move(item);
        if (item_) {
            shownItem = item_;
            showSheet(build(*item_));
        } else {
            removeSheet();
        }
    }

    const std::optional<Item>& item() const { return item_; }

    // Called with none when a click on the dimmer cleared the item.
    std::function<void(const std::optional<Item>&)> onItemChange;
    // The control of the content that stands for an item (its row), where
    // the focus goes when the sheet closes and the control that opened it
    // is not there; none (the default) or nullptr: the screen's place.
    std::function<QWidget*(const Item&)> controlOf;

protected:
    QWidget* itemControl() const override { return controlOf && shownItem ? controlOf(*shownItem) : nullptr; }

    void dimmerClicked() override
    {
        pressCancel();
        if (!item_)
            return;
        item_.reset();
        removeSheet();
        if (onItemChange)
            onItemChange(item_);
    }

private:
    SheetBuilder build;
    std::optional<Item> item_;
    // The item of the sheet shown last, kept while it goes.
    std::optional<Item> shownItem;
};
