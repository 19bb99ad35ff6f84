#include "flow/level/WinTargetData.h"

#include <algorithm>

bool WinTargetData::IsComplete(const std::vector<CollectItem>& collected) const {
    for (const CollectItem& goal : ListCollectItem) {
        const auto match =
            std::find_if(collected.begin(), collected.end(),
                         [&](const CollectItem& item) { return item.SameCollectItem(goal); });
        if (match == collected.end() || match->Number < goal.Number) {
            return false;
        }
    }
    return true;
}
