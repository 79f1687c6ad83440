/*
 * Keeps the pair of notices on show and builds its widgets afresh from that pair when setNotices()
 * brings a different one. The buttons only call the owner's callbacks: a notice goes away once the
 * owner calls setNotices() without it.
 */
#include "TrashNoticeArea.h"

#include "screens/common/ScreenParts.h"

#include "design/KVNotice.h"

#include <QPushButton>
#include <QVBoxLayout>

TrashNoticeArea::TrashNoticeArea(QWidget* parent) : QWidget(parent), column(new QVBoxLayout(this))
{
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    hide();
}

void TrashNoticeArea::setNotices(const std::optional<Notice>& moved, const std::optional<Notice>& failed)
{
    if (moved == movedShown && failed == failedShown)
        return;
    movedShown = moved;
    failedShown = failed;
    rebuild();
}

void TrashNoticeArea::rebuild()
{
    // takeAt() only detaches the item from the layout, so the widget and its item are both deleted
    // here.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Takes the address of the callback member, which is read at the click: the owner may set or
    // replace a callback after the notice was built.
    auto button = [this](const QString& title, const std::function<void()>* action) {
        QPushButton* made = ScreenParts::secondaryButton(title);
        connect(made, &QPushButton::clicked, this, [action] {
            if (*action)
                (*action)();
        });
        return made;
    };
    if (movedShown) {
        auto* notice = new KVNotice(KVStatusPill::Tone::safe, movedShown->title, movedShown->lines);
        notice->addAction(button(QStringLiteral("Open Trash"), &onOpenTrash));
        notice->addAction(button(QStringLiteral("Dismiss"), &onDismissMoved));
        column->addWidget(notice);
    }
    if (failedShown) {
        auto* notice = new KVNotice(KVStatusPill::Tone::danger, failedShown->title, failedShown->lines);
        notice->addAction(button(QStringLiteral("Dismiss"), &onDismissFailures));
        column->addWidget(notice);
    }
    setVisible(movedShown || failedShown);
}
