#include "pieces/Slime04.h"

#include <array>

namespace {

// Front left, front right, back left, back right (+Z is the front).
constexpr std::array<GridOffset, 4> Pattern{{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};

}  // namespace

std::span<const GridOffset> Slime04::BasePattern() const {
    return Pattern;
}
