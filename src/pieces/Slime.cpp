#include "pieces/Slime.h"

#include <array>

namespace {

// Two cells straight ahead in +Z, then the two front diagonals.
constexpr std::array<GridOffset, 4> Pattern{{{0, 1}, {0, 2}, {-1, 1}, {1, 1}}};

}  // namespace

std::span<const GridOffset> Slime::BasePattern() const {
    return Pattern;
}
