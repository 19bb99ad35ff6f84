#pragma once

#include <vector>

#include "flow/level/CollectItem.h"

// The goals of a level as the level editor computed them. Play does not read them: the goal
// tracker counts the board's own cells and targets.
struct WinTargetData {
    std::vector<CollectItem> ListCollectItem;

    // True when every goal is met by the first item of `collected` of the same kind (later items
    // of that kind are not looked at). No goals: true.
    [[nodiscard]] bool IsComplete(const std::vector<CollectItem>& collected) const;

    bool operator==(const WinTargetData&) const = default;
};
