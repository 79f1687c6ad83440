/*
 * Paints the rows of the list straight from the model, without a widget per row. paintContent()
 * asks RowFigureMotion for the bar and size of this moment, has geometry() place the parts, then
 * draws them. While a figure moves, the motion's `stepped` signal repaints its row, which leads
 * back into paintContent(). Heights and positions both come from lineHeight() and the constants
 * below, so they have to change together.
 */
#include "screens/apps/InstalledAppRowDelegate.h"

#include "screens/apps/AppsListModel.h"
#include "screens/common/FileIcons.h"
#include "screens/common/RowFigureMotion.h"
#include "screens/common/RowListView.h"
#include "screens/common/RowText.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int inset = 8;
constexpr int spacing = 12;
constexpr int columnSpacing = 6;
constexpr int iconSide = 28;
// iconSide plus spacing, 28 + 12, so the bar starts where the name does; change the three
// together.
constexpr int barIndent = 40;

// One shared string for the whole run, as it is needed at each paint of an unmeasured row.
const QString& measuringText()
{
    static const QString text = QStringLiteral("Measuring\u2026");
    return text;
}

// Used both to measure the chevron in geometry() and to draw it, so that the glyph fits its place.
QFont chevronFont()
{
    return KVSymbol::font(KVFont::captionMedium().pixelSize());
}

// The icon or the two text lines, whichever is taller: text lines of 16 and 13 give 29, which wins
// over the icon's 28.
int lineHeight()
{
    return std::max(iconSide, RowText::lineHeight(KVFont::body()) + RowText::lineHeight(KVFont::caption()));
}
} // namespace

InstalledAppRowDelegate::InstalledAppRowDelegate(RowListView* list)
    : RowDelegate(list), figureMotion_(new RowFigureMotion(this))
{
    connect(figureMotion_, &RowFigureMotion::stepped, list,
            [list](const QModelIndex& index) { list->viewport()->update(list->visualRect(index)); });
}

int InstalledAppRowDelegate::contentHeight()
{
    // Asked for every row when the list lays out: measured once.
    static const int height = 2 * inset + lineHeight() + columnSpacing + KVProgressBar::barHeight;
    return height;
}

// QRect::right() is the last pixel inside, hence the + 1 and - 1. In a row 400 wide at x 0, the
// inner part spans 8 to 391. A chevron 7 wide starts at 385, and the texts and size may use 48 to
// 372, which leaves 12 pixels free on each side.
InstalledAppRowDelegate::Geometry InstalledAppRowDelegate::geometry(const QRect& row, int sizeWidth)
{
    const QRect inner = row.adjusted(inset, inset, -inset, -inset);
    const int line = lineHeight();
    const int middle = inner.top() + line / 2;
    Geometry parts;
    parts.icon = QRect(inner.left(), middle - iconSide / 2, iconSide, iconSide);
    const QFontMetrics chevronMetrics(chevronFont());
    const int chevronWidth = chevronMetrics.horizontalAdvance(KVSymbol::glyph(QStringLiteral("chevron.right")));
    parts.chevron = QRect(inner.right() + 1 - chevronWidth, inner.top(), chevronWidth, line);
    const RowTextColumns columns = RowTextColumns::place(
        QRect(inner.left(), inner.top(), inner.width(), line), parts.icon.right() + 1 + spacing,
        parts.chevron.left() - spacing - 1, sizeWidth, KVFont::body(), KVFont::caption(), KVFont::body());
    parts.name = columns.top;
    parts.subtitle = columns.bottom;
    parts.size = columns.size;
    parts.bar = QRect(inner.left() + barIndent, inner.top() + line + columnSpacing,
                      std::max(0, inner.width() - barIndent), KVProgressBar::barHeight);
    return parts;
}

int InstalledAppRowDelegate::rowHeight(const QModelIndex&) const
{
    return contentHeight() + dividerHeight;
}

// Must give the same height as rowHeight() for each row, since the list may use either.
int InstalledAppRowDelegate::uniformRowHeight(const QAbstractItemModel*) const
{
    return contentHeight() + dividerHeight;
}

void InstalledAppRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    // The cast needs the list to be set directly on an AppsListModel; with a proxy model in
    // between, index.model() would be another type.
    const auto* model = static_cast<const AppsListModel*>(index.model());
    const InstalledApp& app = model->appAt(index.row());
    const QString size = index.data(AppsListModel::sizeTextRole).toString();
    const bool measured = app.sizeBytes.has_value();
    const QFont& sizeFont = measured ? KVFont::body() : KVFont::caption();
    const QString shownSize = measured ? size : measuringText();
    const RowFigureMotion::Shown moving =
        figureMotion_->shown(index, index.data(AppsListModel::fractionRole).toDouble(), size);
    // During a roll the old and the new text are both drawn, so the place is as wide as the wider
    // one. Going from 60 pixels to 52, it stays at 60 until the roll reaches 1.0.
    const Geometry parts =
        geometry(rect, std::max(KVText::textWidth(sizeFont, shownSize),
                                moving.roll < 1.0 ? KVText::textWidth(sizeFont, moving.previousText) : 0));
    FileIcons::icon(app.id_, FileIcons::Kind::app).paint(&painter, parts.icon);
    RowText::draw(painter, parts.name, app.name, KVFont::body(), KVColor::textPrimary, Qt::ElideRight);
    RowText::draw(painter, parts.subtitle, index.data(AppsListModel::subtitleRole).toString(), KVFont::caption(),
                  KVColor::textTertiary, Qt::ElideMiddle);
    if (measured && moving.roll < 1.0)
        KVNumericText::paintRoll(painter, parts.size, moving.previousText, size, moving.roll, sizeFont,
                                 KVColor::textPrimary, Qt::AlignRight);
    else
        RowText::draw(painter, parts.size, shownSize, sizeFont, measured ? KVColor::textPrimary : KVColor::textTertiary,
                      Qt::ElideRight);
    painter.setFont(chevronFont());
    painter.setPen(KVColor::textTertiary);
    painter.drawText(parts.chevron, Qt::AlignCenter, KVSymbol::glyph(QStringLiteral("chevron.right")));
    painter.setRenderHint(QPainter::Antialiasing);
    // Uses the moving fraction, not the model's, or the bar would jump to its new length.
    KVProgressBar::paint(painter, parts.bar, moving.fraction, KVColor::categoryApplications);
}
