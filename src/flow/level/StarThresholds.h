#pragma once

#include <cstdint>

// How many summons must be left in the well at the win for two and for three stars. Every win
// earns at least one star. A level may store its own counts ("StarSummons": [two, three]);
// without them they follow from the level's summons: two stars from a tenth of them left, three
// stars from a fifth, both rounded up and at least 1, so winning with an empty well is always
// one star and a level of 45 summons asks 5 and 9.
struct StarThresholds {
    // Summons left for two stars; never above ThreeStars.
    int32_t TwoStars = 1;
    // Summons left for three stars.
    int32_t ThreeStars = 1;

    // The counts a level with `createNumber` summons and no stored counts uses.
    [[nodiscard]] static StarThresholds FromCreateNumber(int32_t createNumber);

    // 1 to 3: one for the win, one more for each count reached.
    [[nodiscard]] int32_t StarsFor(int32_t summonsLeft) const;
    // The summons left that light star `star` (1 to 3); the first star needs none.
    [[nodiscard]] int32_t SummonsFor(int32_t star) const;

    bool operator==(const StarThresholds&) const = default;
};
