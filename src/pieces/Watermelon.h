#pragma once

#include "pieces/BaseAllyTargetController.h"

// A watermelon: an ally target with no behaviour of its own.
class Watermelon final : public BaseAllyTargetController {
public:
    static constexpr ::TARGET_TYPE Type = ::TARGET_TYPE::WATERMELON;
};
