#pragma once

#include "pieces/SlimePattern.h"

// The skill of the SLIME_TYPE3 slimes: a fixed pattern on the four side neighbours.
class Slime03 final : public FixedPatternSlime {
public:
    [[nodiscard]] std::span<const GridOffset> BasePattern() const override;
};
