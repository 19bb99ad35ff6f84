#pragma once

#include "pieces/BaseEnemyTargetController.h"

// A rock: an enemy target with no behaviour of its own.
class Rock final : public BaseEnemyTargetController {
public:
    static constexpr ::TARGET_TYPE Type = ::TARGET_TYPE::ROCK;
};
