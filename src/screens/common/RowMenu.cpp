#include "screens/common/RowMenu.h"

QMenu* RowMenu::popUp(QWidget* row, const Builder& build, const QPoint& globalPosition)
{
    if (menu)
        menu->close();
    auto* shown = new QMenu(row->window());
    shown->setAttribute(Qt::WA_DeleteOnClose);
    build(*shown);
    if (shown->actions().isEmpty()) {
        delete shown;
        return nullptr;
    }
    menu = shown;
    shown->popup(globalPosition);
    return shown;
}
