#include "pieces/Slime03.h"

#include <array>

namespace {

// +Z, -Z, -X, +X.
constexpr std::array<GridOffset, 4> Pattern{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};

}  // namespace

std::span<const GridOffset> Slime03::BasePattern() const {
    return Pattern;
}
