/*
 * Shows clean-up results as a fixed-height column whose row widgets are created on demand. The
 * full height follows from the number of results alone, so the layout is right before any row
 * exists. RowsNearScreen calls back with a range of positions, and the missing rows in it are
 * made, placed and shown. Row positions, the size hint and the painted hairlines all rest on one
 * pitch, the row height plus 1, and have to change together.
 */
#include "screens/cleanup/CleanupResultList.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/PathFormatter.h"
#include "screens/cleanup/CleanCategoryTint.h"
#include "screens/cleanup/RowsNearScreen.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int rowSpacing = 12;
constexpr int rowSidePadding = 8;
constexpr int removedRowPadding = 6;
constexpr int failedRowPadding = 8;
} // namespace

int CleanupResultList::rowHeight(Kind kind)
{
    // The fonts are measured on the first call and the result is kept for the life of the process.
    static const int texts = QFontMetrics(KVFont::body()).height() + QFontMetrics(KVFont::caption()).height();
    return texts + 2 * (kind == Kind::removed ? removedRowPadding : failedRowPadding);
}

// The list starts with one null slot per result, since the callback looks up positions in it to
// tell which rows are still to be made.
CleanupResultList::CleanupResultList(Kind listKind, const QList<ItemCleanupResult>& results, QWidget* parent)
    : QWidget(parent),
      kind(listKind),
      shown(results),
      rows(results.size(), nullptr),
      nearScreen(new RowsNearScreen(this, rowHeight(listKind) + 1, [this](qsizetype first, qsizetype last) {
          // Both ends of the range are included. Rows already made are skipped, so overlapping
          // ranges never build a row twice.
          for (qsizetype i = first; i <= last; ++i) {
              if (rows.at(i))
                  continue;
              rows[i] = makeRow(shown.at(i));
              // A child added to a parent that is already visible stays hidden until show();
              // placing it first keeps it from appearing at the wrong spot.
              rows.at(i)->setParent(this);
              placeRow(i);
              rows.at(i)->show();
          }
      }))
{
    // The fixed vertical policy holds the widget to the height in sizeHint(), while its width
    // follows the parent.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nearScreen->setCount(shown.size());
}

QSize CleanupResultList::sizeHint() const
{
    const int count = static_cast<int>(shown.size());
    // The last row has no hairline, hence the - 1: three rows with a pitch of 41 take 3 * 41 - 1 =
    // 122. An empty list takes 0, not -1.
    return QSize(0, count > 0 ? count * pitch() - 1 : 0);
}

QWidget* CleanupResultList::makeRow(const ItemCleanupResult& result) const
{
    const CleanItem& item = result.item;
    const bool removed = kind == Kind::removed;
    const Qt::TextElideMode elide = removed ? Qt::ElideMiddle : Qt::ElideRight;
    const int padding = removed ? removedRowPadding : failedRowPadding;

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(rowSidePadding, padding, rowSidePadding, padding);
    layout->setSpacing(rowSpacing);
    layout->addWidget(new KVIconBadge(item.category().iconName(),
                                      removed ? cleanCategoryTint(item.category()) : KVColor::danger),
                      0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(new KVElidedLabel(item.name(), KVFont::body(), KVColor::textPrimary, elide));
    texts->addWidget(new KVElidedLabel(removed ? PathFormatter::abbreviatedParent(item.url())
                                               : result.status.message(),
                                       KVFont::caption(), KVColor::textTertiary, elide));
    layout->addLayout(texts, 1);
    layout->addSpacing(rowSpacing);
    layout->addWidget(KVText::label(ByteFormatter::format(removed ? result.bytesFreed : item.recoverableSize()),
                                    KVFont::body(), KVColor::textSecondary),
                      0, Qt::AlignVCenter);
    return row;
}

void CleanupResultList::placeRow(qsizetype index)
{
    rows.at(index)->setGeometry(0, static_cast<int>(index) * pitch(), width(), rowHeight(kind));
}

void CleanupResultList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width changes for existing rows. Those not made yet take the current width when
    // they are placed.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i))
            placeRow(i);
    }
}

void CleanupResultList::paintEvent(QPaintEvent* event)
{
    // The hairline under every row but the last.
    QPainter painter(this);
    // Row i has its hairline on the last pixel of its pitch, so dividing by the pitch finds it:
    // with a pitch of 41, y = 40 is the line of row 0 and y = 41 belongs to row 1.
    const qsizetype first = std::max(0, event->rect().top() / pitch());
    // Stops at the second to last row. With one result this is -1 and with none -2, so the loop
    // draws nothing.
    const qsizetype last = std::min<qsizetype>(shown.size() - 2, event->rect().bottom() / pitch());
    for (qsizetype i = first; i <= last; ++i)
        painter.fillRect(QRect(0, static_cast<int>(i + 1) * pitch() - 1, width(), 1), KVColor::border);
}
