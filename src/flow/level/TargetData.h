#pragma once

#include "flow/GameEnums.h"

// The stats of one target: its kind and level.
struct TargetData {
    // Every target kind comes in levels 1..MaxLevel, one template each; a level places its
    // targets at one of them.
    static constexpr int MaxLevel = 3;

    ::TARGET_TYPE TARGET_TYPE = ::TARGET_TYPE::TREE;
    int Level = 1;
    // Set on the highest level of its kind.
    bool isLevelMax = false;

    bool operator==(const TargetData&) const = default;
};
