/*
 * Builds goals and compares them by kind. The one-argument constructors leave the other type at
 * its NONE default, so SameCollectItem can test all three fields whatever the goal is.
 */
#include "flow/level/CollectItem.h"

CollectItem::CollectItem(::TARGET_TYPE targetType)
    : WIN_TARGET_TYPE(::WIN_TARGET_TYPE::TARGET), TARGET_TYPE(targetType) {}

CollectItem::CollectItem(::GRID_TYPE gridType)
    : WIN_TARGET_TYPE(::WIN_TARGET_TYPE::GRID), GRID_TYPE(gridType) {}

CollectItem::CollectItem(::WIN_TARGET_TYPE winTargetType, ::TARGET_TYPE targetType,
                         ::GRID_TYPE gridType, int number)
    : WIN_TARGET_TYPE(winTargetType),
      TARGET_TYPE(targetType),
      GRID_TYPE(gridType),
      Number(number) {}

// Counts of 3 and 5 still match here, unlike with operator==.
bool CollectItem::SameCollectItem(const CollectItem& item) const {
    return WIN_TARGET_TYPE == item.WIN_TARGET_TYPE && TARGET_TYPE == item.TARGET_TYPE &&
           GRID_TYPE == item.GRID_TYPE;
}
