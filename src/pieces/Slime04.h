#pragma once

#include "pieces/SlimePattern.h"

// The skill of the SLIME_TYPE4 slimes: a fixed pattern on the four corner neighbours.
class Slime04 final : public FixedPatternSlime {
public:
    [[nodiscard]] std::span<const GridOffset> BasePattern() const override;
};
