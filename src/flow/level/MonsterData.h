#pragma once

#include "flow/GameEnums.h"

// The stats of one monster: its kind and level.
struct MonsterData {
    ::MONSTER_TYPE MONSTER_TYPE = ::MONSTER_TYPE::SLIME;
    int Level = 1;
    // Set on the highest level of its kind.
    bool isLevelMax = false;

    bool operator==(const MonsterData&) const = default;
};
