#pragma once

#include "pieces/BaseEnemyTargetController.h"

// A small flame: an enemy target that dries its cell every time it dies, and so every time it
// loses a level.
class SmallFlame final : public BaseEnemyTargetController {
public:
    static constexpr ::TARGET_TYPE Type = ::TARGET_TYPE::SMALL_FLAME;

    // Back to the pool, collected, then its last cell becomes DRY.
    void Dead() override;
};
