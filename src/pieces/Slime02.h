#pragma once

#include "pieces/SlimePattern.h"

// The skill of the SLIME_TYPE2 slimes: a fixed pattern towards -Z.
class Slime02 final : public FixedPatternSlime {
public:
    [[nodiscard]] std::span<const GridOffset> BasePattern() const override;
};
