#pragma once

#include "flow/level/LevelData.h"

// The unit of storage of a level: one file under "Levels/" named by the level's number.
struct LevelConfig {
    ::LevelData LevelData;

    bool operator==(const LevelConfig&) const = default;
};
