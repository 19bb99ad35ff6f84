#pragma once

#include "pieces/BaseAllyTargetController.h"

// A carrot: an ally target with no behaviour of its own.
class Carrot final : public BaseAllyTargetController {
public:
    static constexpr ::TARGET_TYPE Type = ::TARGET_TYPE::CARROT;
};
