#pragma once

#include <optional>
#include <vector>

#include "flow/level/MapTargetData.h"
#include "flow/level/StarThresholds.h"
#include "flow/level/WinTargetData.h"

// One level. The fields are stored in this order.
struct LevelData {
    // The level's number; play finds a level by its file, not by this.
    int Level = 1;
    // Columns: the range 1..Width of PosX.
    int Width = 6;
    // Rows: the range 1..Height of PosZ.
    int Height = 6;
    // Summons the well offers at the start of the level.
    int CreateNumber = 10;
    // Summons left at the win for two and for three stars, when the level sets its own (stored
    // as "StarSummons": [two, three] only then); none: the counts follow from CreateNumber.
    std::optional<StarThresholds> StarSummons;
    // The cells that are not plain NORMAL cells without a target, at most one per position.
    std::vector<MapTargetData> ListMapTargetData;
    // None until the level editor computes it; always present in a stored level.
    std::optional<::WinTargetData> WinTargetData;

    // The level's own star counts, or those its CreateNumber gives.
    [[nodiscard]] StarThresholds GetStarThresholds() const {
        return StarSummons.value_or(StarThresholds::FromCreateNumber(CreateNumber));
    }

    bool operator==(const LevelData&) const = default;
};
