#include "pieces/Slime02.h"

#include <array>

namespace {

// The mirror of the +Z slime: two cells straight ahead in -Z, then its front diagonals.
constexpr std::array<GridOffset, 4> Pattern{{{0, -1}, {0, -2}, {-1, -1}, {1, -1}}};

}  // namespace

std::span<const GridOffset> Slime02::BasePattern() const {
    return Pattern;
}
