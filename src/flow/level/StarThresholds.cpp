/*
 * Turns a level's summons into star counts, and summons left into stars. SummonsFor reads the same
 * two counts that StarsFor tests.
 */
#include "flow/level/StarThresholds.h"

#include <algorithm>

namespace {
// The default counts as fractions of the level's summons: 1/10 and 1/5, rounded up.
constexpr int32_t kTwoStarDivisor = 10;
constexpr int32_t kThreeStarDivisor = 5;

// For 12 summons: 12 / 10 leaves a remainder, giving 2, and 12 / 5 gives 3. Zero or negative input
// gives 1.
int32_t ShareRoundedUp(int32_t createNumber, int32_t divisor) {
    const int32_t summons = std::max(createNumber, 0);
    return std::max(1, summons / divisor + (summons % divisor != 0 ? 1 : 0));
}
}  // namespace

StarThresholds StarThresholds::FromCreateNumber(int32_t createNumber) {
    return {ShareRoundedUp(createNumber, kTwoStarDivisor),
            ShareRoundedUp(createNumber, kThreeStarDivisor)};
}

int32_t StarThresholds::StarsFor(int32_t summonsLeft) const {
    return 1 + (summonsLeft >= TwoStars ? 1 : 0) + (summonsLeft >= ThreeStars ? 1 : 0);
}

int32_t StarThresholds::SummonsFor(int32_t star) const {
    if (star <= 1) {
        return 0;
    }
    return star == 2 ? TwoStars : ThreeStars;
}
