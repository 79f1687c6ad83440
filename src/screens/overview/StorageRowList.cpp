#include "screens/overview/StorageRowList.h"

#include "design/KVRowDivider.h"
#include "screens/common/ScreenLayout.h"
#include "screens/overview/StorageCategoryRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int dividerInset = 8;

QWidget* insetDivider()
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(dividerInset, 0, dividerInset, 0);
    layout->addWidget(new KVRowDivider);
    return holder;
}


} // namespace

StorageRowList::StorageRowList(bool compact, QWidget* parent)
    : QWidget(parent), m_compact(compact), m_column(ScreenLayout::columnLayout(this, 0))
{
}

void StorageRowList::setRows(const QList<StorageComposition::Row>& rows, const SelectAction& onSelect)
{
    while (m_rows.size() > rows.size()) {
        ScreenLayout::dropLast(m_rows);
        if (!m_dividers.isEmpty())
            ScreenLayout::dropLast(m_dividers);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        std::function<void()> select = onSelect ? onSelect(rows[i]) : std::function<void()>();
        if (i < m_rows.size()) {
            m_rows[i]->setRow(rows[i]);
            m_rows[i]->setOnSelect(std::move(select));
            continue;
        }
        if (i > 0) {
            QWidget* divider = insetDivider();
            m_dividers << divider;
            m_column->addWidget(divider);
        }
        auto* added = new StorageCategoryRow(rows[i], m_compact, std::move(select));
        m_rows << added;
        m_column->addWidget(added);
    }
}
