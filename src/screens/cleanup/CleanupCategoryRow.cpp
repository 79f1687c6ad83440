/*
 * Builds one category's header and the list of its items, and keeps both in step with the items
 * the caller passes in. setItems() sends the same list two ways: updateHeader() sums it up for the
 * checkbox, title and size, and the item list updates its rows. Input goes the other way: clicks
 * only call the public callbacks, and neither the selection nor the expansion changes here until
 * the caller answers with setItems() or setExpanded(). The static functions turn plain counts and
 * byte sums into what the header shows.
 */
#include "screens/cleanup/CleanupCategoryRow.h"

#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVHoverRow.h"
#include "design/KVIconBadge.h"
#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "design/KVSymbol.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/SaturatingMath.h"
#include "screens/cleanup/CleanCategoryTint.h"
#include "screens/cleanup/CleanupItemList.h"
#include "screens/cleanup/CleanupItemRow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int headerSpacing = 12;
constexpr int headerSide = 16;
constexpr int headerVertical = 12;
constexpr int chevronWidth = 12;
constexpr double chevronSize = 11.0;

// The chevron at the end of the header: pointing right while collapsed,
// turned a quarter down while expanded.
class Chevron : public QWidget {
public:
    // The animation is borrowed, not owned, and must not be null: each paint reads its current
    // value.
    explicit Chevron(const KVAnimation* turnAnimation, QWidget* parent = nullptr) : QWidget(parent), turn(turnAnimation)
    {
        setFixedWidth(chevronWidth);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override { return QSize(chevronWidth, chevronWidth); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The origin moves to the middle before the rotation, so the glyph turns about its own
        // centre and not about the widget's corner. An animation value of 0.5 gives 45 degrees.
        painter.translate(rect().center() + QPointF(0.5, 0.5));
        painter.rotate(90.0 * turn->value());
        painter.setFont(KVSymbol::font(chevronSize));
        painter.setPen(KVColor::textTertiary);
        // Centred on the moved origin: 24 by 24, from -12 to 12, twice the widget's width, so that
        // the centred glyph has room at any angle.
        const QRectF box(-chevronWidth, -chevronWidth, 2 * chevronWidth, 2 * chevronWidth);
        painter.drawText(box, Qt::AlignCenter, KVSymbol::glyph(QStringLiteral("chevron.right")));
    }

private:
    const KVAnimation* turn;
};

// The header's clickable part: badge, texts, size and chevron, with no look
// of its own beyond its content.
class ExpandButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    // The button is as large as the layout of its contents. Without a layout the invalid QSize()
    // states no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // QAbstractButton leaves paintEvent() pure virtual, so an override is required; the child
    // widgets draw themselves.
    void paintEvent(QPaintEvent*) override {}
};
} // namespace

QString CleanupCategoryRow::titleLine(CleanCategory category, qsizetype count)
{
    return category.rawValue() + QStringLiteral(" · ") + QString::number(count) + QLatin1Char(' ')
           + category.itemNoun(count);
}

// The test for nothing selected comes first so that an empty category, 0 of 0, is off and not on.
// With 5 items, 0 gives off, 2 gives mixed and 5 gives on.
NativeCheckbox::State CleanupCategoryRow::checkboxState(qsizetype selected, qsizetype count)
{
    if (selected <= 0)
        return NativeCheckbox::State::off;
    if (selected >= count)
        return NativeCheckbox::State::on;
    return NativeCheckbox::State::mixed;
}

// The choice depends on the number selected, not on the bytes: selected items that add up to 0
// bytes show 0, not the total.
QString CleanupCategoryRow::sizeText(qsizetype selected, qint64 selectedBytes, qint64 totalBytes)
{
    return ByteFormatter::format(selected > 0 ? selectedBytes : totalBytes);
}

QColor CleanupCategoryRow::sizeColor(qsizetype selected)
{
    return selected > 0 ? KVColor::safe : KVColor::textSecondary;
}

CleanupCategoryRow::CleanupCategoryRow(CleanCategory category, const QList<CleanItem>& items, bool isExpanded,
                                       const DesktopActions& actions, QWidget* parent)
    : QWidget(parent), shownCategory(category), expanded(isExpanded)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    chevronTurn = new KVAnimation(KVMotion::state, expanded ? 1.0 : 0.0, this);

    auto* headerContent = new QWidget;
    auto* headerRow = new QHBoxLayout(headerContent);
    headerRow->setContentsMargins(headerSide, headerVertical, headerSide, headerVertical);
    headerRow->setSpacing(headerSpacing);
    // The state and the empty texts below are placeholders until updateHeader() runs at the end of
    // the constructor. The callback is looked up at click time, so the owner can set it after
    // construction.
    box = new NativeCheckbox(NativeCheckbox::State::off, category.rawValue(), [this] {
        if (onToggleCategory)
            onToggleCategory();
    });
    headerRow->addWidget(box, 0, Qt::AlignVCenter);

    expander = new ExpandButton;
    // Reached with the Tab key, while a mouse click does not take the focus.
    expander->setFocusPolicy(Qt::TabFocus);
    expander->setAccessibleName(category.rawValue());
    auto* buttonRow = new QHBoxLayout(expander);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(headerSpacing);
    auto* badge = new KVIconBadge(category.iconName(), cleanCategoryTint(category));
    // Mouse events must pass through the badge to the button around it; the same goes for the
    // labels below.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonRow->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    title = new KVElidedLabel(QString(), KVFont::headline(), KVColor::textPrimary);
    auto* rule = new KVElidedLabel(category.explanation(), KVFont::caption(), KVColor::textTertiary);
    texts->addWidget(title);
    texts->addWidget(rule);
    buttonRow->addLayout(texts, 1);
    buttonRow->addSpacing(headerSpacing);
    size = new KVNumericText(QString(), KVFont::body(), KVColor::textSecondary);
    buttonRow->addWidget(size, 0, Qt::AlignVCenter);
    auto* chevron = new Chevron(chevronTurn);
    buttonRow->addWidget(chevron, 0, Qt::AlignVCenter);
    for (QWidget* part : {static_cast<QWidget*>(title), static_cast<QWidget*>(rule), static_cast<QWidget*>(size)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(expander, 1);
    column->addWidget(new KVHoverRow(headerContent));

    connect(chevronTurn, &KVAnimation::valueChanged, chevron, qOverload<>(&QWidget::update));
    connect(expander, &QAbstractButton::clicked, this, [this] {
        if (onExpandedChange)
            onExpandedChange(!expanded);
    });

    itemList = new CleanupItemList(items, actions);
    // Wrapped in lambdas and not copied, because the public callbacks are still empty while the
    // constructor runs.
    itemList->onToggleItem = [this](const QUuid& id) {
        if (onToggleItem)
            onToggleItem(id);
    };
    itemList->onExclude = [this](const CleanItem& item) {
        if (onExclude)
            onExclude(item);
    };
    column->addWidget(itemList);

    // Only the header needs filling here, as the item list received its items when it was made.
    updateHeader(items);
    setExpanded(expanded);
    chevronTurn->jumpTo(expanded ? 1.0 : 0.0);
}

CleanupCategoryRow::~CleanupCategoryRow() = default;

// Applies the state without calling onExpandedChange, so the caller can use it inside that
// callback without a loop. The accessible description names what the next click does: "Collapse"
// while the rows are shown.
void CleanupCategoryRow::setExpanded(bool expand)
{
    expanded = expand;
    itemList->setVisible(expand);
    expander->setAccessibleDescription(expand ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
    chevronTurn->setTarget(expand ? 1.0 : 0.0);
}

void CleanupCategoryRow::setItems(const QList<CleanItem>& items)
{
    updateHeader(items);
    itemList->setItems(items);
}

CleanupItemRow* CleanupCategoryRow::itemRow(const QUuid& id) const
{
    return itemList->row(id);
}

qsizetype CleanupCategoryRow::itemRowCount() const
{
    return itemList->madeRowCount();
}

// For items of 100, 50 and 30 bytes with only the second selected, the total is 180 and the
// selection 50: the checkbox is mixed and the size shows 50 bytes in the selection colour. The
// sums saturate, so huge sizes cannot wrap round to a negative number.
void CleanupCategoryRow::updateHeader(const QList<CleanItem>& items)
{
    qsizetype selected = 0;
    qint64 selectedBytes = 0;
    qint64 totalBytes = 0;
    for (const CleanItem& item : items) {
        const qint64 bytes = item.recoverableSize();
        totalBytes = SaturatingMath::add(totalBytes, bytes);
        if (item.isSelected()) {
            ++selected;
            selectedBytes = SaturatingMath::add(selectedBytes, bytes);
        }
    }
    box->setState(checkboxState(selected, items.size()));
    title->setText(titleLine(shownCategory, items.size()));
    size->setText(sizeText(selected, selectedBytes, totalBytes));
    size->setColor(sizeColor(selected));
}
