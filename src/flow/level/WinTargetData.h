#pragma once

#include <vector>

#include "flow/level/CollectItem.h"
#include "flow/level/MapTargetData.h"

// The goals of a level as the level editor computed them. Play does not read them: the goal
// tracker counts the board's own cells and targets.
struct WinTargetData {
    std::vector<CollectItem> ListCollectItem;

    // True when every goal is met by the first item of `collected` of the same kind (later items
    // of that kind are not looked at). No goals: true.
    [[nodiscard]] bool IsComplete(const std::vector<CollectItem>& collected) const;

    // The goals a level's records make, as the map maker saves them: one per special cell type and
    // one per target kind, in the order each first appears, each with its count. A record with
    // both a special cell and a target counts towards both; the target's level does not matter.
    // A hole (a NONE cell) is no goal: nothing can be collected from it, and the goal row in play
    // leaves it out too.
    [[nodiscard]] static std::vector<CollectItem> GoalsOf(
        const std::vector<MapTargetData>& records);

    bool operator==(const WinTargetData&) const = default;
};
