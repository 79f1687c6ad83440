/*
 * Tags buttons with a role in a dynamic property and finds them again by searching the sheet's
 * descendants, so no list is kept and a tag goes with its button. The make functions build, style
 * and tag a button in one step.
 */
#include "design/KVSheetActions.h"

#include "design/KVPrimaryButtonStyle.h"
#include "design/KVSecondaryButtonStyle.h"

#include <QAbstractButton>
#include <QPushButton>

namespace KVSheetActions {

namespace {

constexpr char roleProperty[] = "kvSheetAction";

void mark(QAbstractButton* button, const char* role)
{
    // One property holds either role, so marking a button again replaces its earlier role.
    button->setProperty(roleProperty, QString::fromLatin1(role));
}

QPushButton* makeButton(const QString& title, std::function<void()> onClick)
{
    // Qt reads a single '&' as a mnemonic and "&&" as a literal one: "Save & Close" is stored as
    // "Save && Close".
    auto* button = new QPushButton(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The handler lives in the connection and goes with the button, so whatever it captures must
    // stay valid that long.
    QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(onClick)] {
        if (handler)
            handler();
    });
    return button;
}

QAbstractButton* find(const QWidget* sheet, const char* role)
{
    if (!sheet)
        return nullptr;
    const QString wanted = QString::fromLatin1(role);
    // isVisibleTo() ignores whether the sheet itself is shown yet, so a button is found before the
    // sheet appears. Disabled buttons are returned too; callers check that.
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>())
        if (button->property(roleProperty).toString() == wanted && button->isVisibleTo(sheet))
            return button;
    return nullptr;
}

} // namespace

void setCancelButton(QAbstractButton* button)
{
    mark(button, "cancel");
}

void setDefaultButton(QAbstractButton* button)
{
    mark(button, "default");
}

QAbstractButton* cancelButton(const QWidget* sheet)
{
    return find(sheet, "cancel");
}

QAbstractButton* defaultButton(const QWidget* sheet)
{
    return find(sheet, "default");
}

QPushButton* makeCancelButton(const QString& title, std::function<void()> onClick)
{
    QPushButton* button = makeButton(title, std::move(onClick));
    KVSecondaryButtonStyle::apply(button);
    setCancelButton(button);
    return button;
}

QPushButton* makeDefaultButton(const QString& title, std::function<void()> onClick)
{
    QPushButton* button = makeButton(title, std::move(onClick));
    KVPrimaryButtonStyle::apply(button);
    setDefaultButton(button);
    return button;
}

} // namespace KVSheetActions
