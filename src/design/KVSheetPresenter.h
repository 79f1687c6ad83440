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
//  - the keyboard focus is inside it: on its default button while that is
//    enabled (so that the focus ring shows from the first frame what Return
//    does), else on its cancel button, else on its first named control
//    reached with Tab, else on the overlay. Tab cycles within it, and when it
//    goes the focus returns to the control that had it before; when that is
//    gone, hidden or disabled, to the place the screen's FocusKeeper names
//    (its list), else to the first named control of the content;
//  - Escape presses its cancel button. Return (or Enter) presses the button
//    that has the focus (DeliberateKeys) and, with the focus on no button,
//    the default button while that is enabled (KVSheetActions). Both act on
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

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class KVSheetOverlay;

    bool press(QAbstractButton* button) const;
    // Moves the sheet towards `target` (1 in, 0 out) with the transition.
    void move(double target);
    void settle();
    void placeSheet();
    void focusSheet();
    void returnFocus();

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
        if (item_)
            showSheet(build(*item_));
        else
            removeSheet();
    }

    const std::optional<Item>& item() const { return item_; }

    // Called with none when a click on the dimmer cleared the item.
    std::function<void(const std::optional<Item>&)> onItemChange;

protected:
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
};
