#pragma once

#include "pieces/BaseAllyTargetController.h"

// A wheat field: an ally target with no behaviour of its own.
class Wheat final : public BaseAllyTargetController {
public:
    static constexpr ::TARGET_TYPE Type = ::TARGET_TYPE::WHEAT;
};
