/*
 * Joins text items into one phrase; fewer than two return early, since last() needs an element.
 */
#include "ProseList.h"

namespace ProseList {

QString joined(const QStringList& items, QStringView conjunction)
{
    if (items.size() < 2)
        return items.value(0);
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + u' ' + conjunction.toString() + u' '
           + items.last();
}

} // namespace ProseList
