#pragma once

#include <optional>

#include "flow/GameEnums.h"
#include "flow/level/GridPosition.h"

// One special cell of a level: its type and, when TARGET_TYPE is not NONE, the target placed on
// it. A copy has its own position with the same coordinates (positions are values).
struct MapTargetData {
    // None until the record is placed; every record of a stored level has one.
    std::optional<::GridPosition> GridPosition;
    ::GRID_TYPE GRID_TYPE = ::GRID_TYPE::NORMAL;
    ::TARGET_TYPE TARGET_TYPE = ::TARGET_TYPE::NONE;
    // Level of the target; meaningful only when there is one.
    int LevelTarget = 1;

    bool operator==(const MapTargetData&) const = default;
};
