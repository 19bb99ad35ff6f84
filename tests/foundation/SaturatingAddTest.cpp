/*
 * Checks that SaturatingAdd gives the exact 32-bit sum where it fits and otherwise stops at the
 * nearer end of the range, with each case tried in both argument orders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "foundation/SaturatingAdd.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaturatingAddTest, HoldsAtTheEndsOfTheRangeAndAddsExactlyInside) {
    struct Case {
        const char* Name;
        int32_t A;
        int32_t B;
        int32_t Sum;
    };
    // Opposite ends must not clamp: kMax + kMin is -1, which fits. kMax - 100 plus 100 lands on
    // the top without passing it.
    const Case cases[] = {
        {"inside the range", 40, 122, 162},         {"a negative term", 500, -500, 0},
        {"one past the top", kMax, 1, kMax},        {"far past the top", kMax, kMax, kMax},
        {"exactly the top", kMax - 100, 100, kMax}, {"one past the bottom", kMin, -1, kMin},
        {"far past the bottom", kMin, kMin, kMin},  {"the two ends together", kMax, kMin, -1},
        {"down from the top", kMax, -1, kMax - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SaturatingAdd(c.A, c.B), c.Sum);
        EXPECT_EQ(SaturatingAdd(c.B, c.A), c.Sum);
    }
}

}  // namespace
