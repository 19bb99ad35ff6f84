/*
 * Derives a level's goals from its cell records and tests collected counts against such goals.
 * GoalsOf feeds each record through CountGoal, which merges equal kinds; IsComplete looks up every
 * goal by the same SameCollectItem match.
 */
#include "flow/level/WinTargetData.h"

#include <algorithm>

namespace {
// Goals are matched by kind as well as by type, so a cell goal never takes in a target, whose
// cell type is NONE.
void CountGoal(std::vector<CollectItem>& goals, const CollectItem& kind) {
    const auto goal = std::find_if(goals.begin(), goals.end(), [&kind](const CollectItem& g) {
        return g.SameCollectItem(kind);
    });
    if (goal != goals.end()) {
        ++goal->Number;
        return;
    }
    // The first sighting counts itself, so three records of one kind end with Number 3.
    CollectItem added = kind;
    added.Number = 1;
    goals.push_back(added);
}
}  // namespace

std::vector<CollectItem> WinTargetData::GoalsOf(const std::vector<MapTargetData>& records) {
    std::vector<CollectItem> goals;
    for (const MapTargetData& record : records) {
        // The two tests are independent, so one record can add to two goals.
        if (record.GRID_TYPE != ::GRID_TYPE::NORMAL && record.GRID_TYPE != ::GRID_TYPE::NONE) {
            CountGoal(goals, CollectItem(record.GRID_TYPE));
        }
        if (record.TARGET_TYPE != ::TARGET_TYPE::NONE) {
            CountGoal(goals, CollectItem(record.TARGET_TYPE));
        }
    }
    return goals;
}

bool WinTargetData::IsComplete(const std::vector<CollectItem>& collected) const {
    for (const CollectItem& goal : ListCollectItem) {
        const auto match =
            std::find_if(collected.begin(), collected.end(),
                         [&](const CollectItem& item) { return item.SameCollectItem(goal); });
        // A kind never collected fails like one that falls short; collecting more than asked
        // passes.
        if (match == collected.end() || match->Number < goal.Number) {
            return false;
        }
    }
    return true;
}
