/*
 * Closes the menu still open, then fills a fresh one, which is shown and remembered only if the
 * builder added an action.
 */
#include "screens/common/RowMenu.h"

QMenu* RowMenu::popUp(QWidget* row, const Builder& build, const QPoint& globalPosition)
{
    if (open_)
        open_->close();
    auto* shown = new QMenu(row->window());
    shown->setAttribute(Qt::WA_DeleteOnClose);
    build(*shown);
    if (shown->actions().isEmpty()) {
        delete shown;
        return nullptr;
    }
    open_ = shown;
    shown->popup(globalPosition);
    return shown;
}
