#include "design/KVSheetActions.h"

#include <QAbstractButton>

namespace KVSheetActions {

namespace {

constexpr char roleProperty[] = "kvSheetAction";

void mark(QAbstractButton* button, const char* role)
{
    button->setProperty(roleProperty, QString::fromLatin1(role));
}

QAbstractButton* find(const QWidget* sheet, const char* role)
{
    if (!sheet)
        return nullptr;
    const QString wanted = QString::fromLatin1(role);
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

} // namespace KVSheetActions
