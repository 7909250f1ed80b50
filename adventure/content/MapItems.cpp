/*
 * Converts the point, not the rectangle, so both are compared in the item's own coordinates.
 */
#include "adventure/content/MapItems.h"

bool IsScreenPointInside(const Item* item, const ts::Point& screenPoint) {
    return item->GetLocalRect().Contains(ConvertPoint(item, screenPoint, 0, 2));
}
