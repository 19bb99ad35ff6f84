/*
 * Takes a snapshot of the goals the win-target tracker is showing and answers what is still open.
 * Read copies the shown items into the list, so a later change on the screen is seen only after
 * another Read. The need checks and Counts work on that list alone.
 */
#include "OpenGoals.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "foundation/EnumUtil.h"
#include "ui/UITargetWinZone.h"
#include "ui/UIWinTargetItem.h"

OpenGoals OpenGoals::Read(const UITargetWinZone& tracker) {
    OpenGoals goals;
    for (const UIWinTargetItem* item : tracker.ListUIWinTargetItem) {
        // Items of earlier levels stay, hidden; only the shown ones are this level's goals.
        if (item != nullptr && item->GetGameObject().ActiveSelf()) {
            goals.m_Shown.push_back(item->CollectItem);
        }
    }
    return goals;
}

bool OpenGoals::CellNeeded(::GRID_TYPE type) const {
    // A finished goal stays in the list with Number 0 and no longer matches, so the type alone is
    // not enough.
    return std::any_of(m_Shown.begin(), m_Shown.end(), [type](const ::CollectItem& goal) {
        return goal.WIN_TARGET_TYPE == ::WIN_TARGET_TYPE::GRID && goal.GRID_TYPE == type &&
               goal.Number > 0;
    });
}

bool OpenGoals::TargetNeeded(::TARGET_TYPE type) const {
    return std::any_of(m_Shown.begin(), m_Shown.end(), [type](const ::CollectItem& goal) {
        return goal.WIN_TARGET_TYPE == ::WIN_TARGET_TYPE::TARGET && goal.TARGET_TYPE == type &&
               goal.Number > 0;
    });
}

std::vector<GoalCount> OpenGoals::Counts() const {
    std::vector<GoalCount> counts;
    counts.reserve(m_Shown.size());
    for (const ::CollectItem& goal : m_Shown) {
        // A goal that is not GRID is named by its target type; a Number below 0 is reported as 0.
        const bool cell = goal.WIN_TARGET_TYPE == ::WIN_TARGET_TYPE::GRID;
        counts.push_back({std::string(cell ? EnumUtil::ToName(goal.GRID_TYPE)
                                           : EnumUtil::ToName(goal.TARGET_TYPE)),
                          std::max(goal.Number, 0)});
    }
    return counts;
}
