#include "StorageCategoryRow.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVStorageComposition.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int lineSpacing = 6;
constexpr int mainSpacing = 8;
constexpr int minimumGap = 12;
constexpr double chevronSize = 11;
} // namespace

StorageCategoryRow::StorageCategoryRow(const StorageComposition::Row& row, bool compact,
                                       bool selectable, QWidget* parent)
    : ClickableRow(nullptr, parent),
      m_row(row),
      m_compact(compact),
      m_badge(new KVIconBadge(row.systemImage, KVStorageComposition::color(row.color))),
      m_title(KVText::label(row.title, KVFont::body(), KVColor::textPrimary)),
      m_detail(KVText::label(row.detail.value_or(QString()), KVFont::caption(), KVColor::textTertiary)),
      m_measuring(KVText::label(QStringLiteral("Measuring"), KVFont::caption(), KVColor::textTertiary)),
      m_size(new KVNumericText(ByteFormatter::format(row.bytes), KVFont::body(), KVColor::textPrimary)),
      m_share(KVText::label(ByteFormatter::percent(row.fraction), KVFont::caption(), KVColor::textTertiary)),
      m_chevron(KVText::symbol(QStringLiteral("chevron.right"), chevronSize, KVColor::textTertiary)),
      m_bar(new KVProgressBar(row.fraction, KVStorageComposition::color(row.color)))
{
    auto* rowBody = new QWidget;
    auto* column = new QVBoxLayout(rowBody);
    const int vertical = verticalPadding(compact);
    column->setContentsMargins(sidePadding, vertical, sidePadding, vertical);
    column->setSpacing(lineSpacing);

    auto* line = new QHBoxLayout;
    line->setSpacing(mainSpacing);
    line->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(m_title);
    titles->addWidget(m_detail);
    line->addLayout(titles, 1);
    line->addSpacing(minimumGap - mainSpacing);
    line->addWidget(m_measuring, 0, Qt::AlignVCenter);
    line->addWidget(m_size, 0, Qt::AlignVCenter);
    m_share->setFixedWidth(shareWidth);
    m_share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(m_share, 0, Qt::AlignVCenter);
    line->addWidget(m_chevron, 0, Qt::AlignVCenter);
    column->addLayout(line);

    auto* barLine = new QHBoxLayout;
    barLine->setContentsMargins(barIndent, 0, 0, 0);
    barLine->addWidget(m_bar);
    column->addLayout(barLine);
    setContent(rowBody);

    setRow(row);
    setSelectable(selectable);
    connect(this, &ClickableRow::clicked, this, [this] {
        if (m_selectable)
            emit selected();
    });
}

void StorageCategoryRow::setRow(const StorageComposition::Row& row)
{
    m_row = row;
    const QColor color = KVStorageComposition::color(row.color);
    m_badge->setSystemImage(row.systemImage);
    m_badge->setTint(color);
    m_title->setText(row.title);
    m_detail->setText(row.detail.value_or(QString()));
    m_detail->setVisible(showsDetail(row, m_compact));
    m_measuring->setVisible(row.isMeasuring);
    m_size->setText(ByteFormatter::format(row.bytes));
    m_share->setText(ByteFormatter::percent(row.fraction));
    m_bar->setColor(color);
    m_bar->setFraction(row.fraction);
    updateAccessibility();
}

void StorageCategoryRow::setSelectable(bool selectable)
{
    m_selectable = selectable;
    m_chevron->setVisible(isSelectable());
    setFocusPolicy(isSelectable() ? Qt::TabFocus : Qt::NoFocus);
    setCursor(isSelectable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateAccessibility();
}

QString StorageCategoryRow::accessibilityLabel(const StorageComposition::Row& row)
{
    return row.title + QStringLiteral(", ") + ByteFormatter::format(row.bytes) + QStringLiteral(", ") +
           ByteFormatter::percent(row.fraction) + QStringLiteral(" of the disk");
}

QString StorageCategoryRow::accessibilityHint(bool selectable)
{
    return selectable ? QStringLiteral("Shows details") : QString();
}

int StorageCategoryRow::verticalPadding(bool compact)
{
    return compact ? compactPadding : fullPadding;
}

bool StorageCategoryRow::showsDetail(const StorageComposition::Row& row, bool compact)
{
    return !compact && row.detail.has_value();
}

void StorageCategoryRow::updateAccessibility()
{
    setAccessibleName(accessibilityLabel(m_row));
    setAccessibleDescription(accessibilityHint(isSelectable()));
}
