#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, held at the ends of the 32-bit range instead of wrapping round. Every count the player
// keeps (coins, lives, level numbers, stars) and every reward grows through this: a profile at
// the top of the range stays there, and a negative term brings it down as far as the bottom.
[[nodiscard]] constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
