#pragma once

#include <vector>

#include "LevelBot.h"
#include "flow/GameEnums.h"
#include "flow/level/CollectItem.h"

class UITargetWinZone;

// The goals of the level as the gameplay screen shows them: its shown items, in their order, with
// what is still to collect. What the bot aims at and what a run reports as left.
class OpenGoals {
public:
    OpenGoals() = default;
    [[nodiscard]] static OpenGoals Read(const UITargetWinZone& tracker);

    // A shown goal of this cell type or target kind still wants at least one unit.
    [[nodiscard]] bool CellNeeded(::GRID_TYPE type) const;
    [[nodiscard]] bool TargetNeeded(::TARGET_TYPE type) const;
    // Every shown goal by name, what is left of it (0 for a goal done).
    [[nodiscard]] std::vector<GoalCount> Counts() const;

private:
    std::vector<::CollectItem> m_Shown;
};
