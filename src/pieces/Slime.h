#pragma once

#include "pieces/SlimePattern.h"

// The skill of the SLIME slimes: a fixed pattern towards +Z.
class Slime final : public FixedPatternSlime {
public:
    [[nodiscard]] std::span<const GridOffset> BasePattern() const override;
};
