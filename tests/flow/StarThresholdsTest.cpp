/*
 * Checks how summons left over after a win become one to three stars, and where the two counts
 * needed for two and three stars come from. One table feeds counts and a remainder to StarsFor, a
 * second derives default counts from a level's CreateNumber, and the last test shows that counts
 * stored in the level replace those defaults.
 */
#include <gtest/gtest.h>

#include "flow/level/LevelData.h"
#include "flow/level/StarThresholds.h"

namespace {

TEST(StarThresholdsTest, SummonsLeftAgainstTheCountsGiveOneToThreeStars) {
    struct Case {
        const char* Name;
        StarThresholds Thresholds;
        int SummonsLeft;
        int Stars;
    };
    const Case cases[] = {
        {"empty well", {4, 9}, 0, 1},
        {"one short of two stars", {4, 9}, 3, 1},
        {"exactly two stars", {4, 9}, 4, 2},
        {"between", {4, 9}, 8, 2},
        {"exactly three stars", {4, 9}, 9, 3},
        {"far above", {4, 9}, 40, 3},
        {"equal counts, one short", {6, 6}, 5, 1},
        {"equal counts reached", {6, 6}, 6, 3},
        {"counts of 0: every win", {0, 0}, 0, 3},
        {"three stars need nothing more than two", {0, 5}, 0, 2},
    };
    // A count is met when it is reached, not passed: with {4, 9}, 3 left gives one star, 4 gives
    // two and 9 gives three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Thresholds.StarsFor(c.SummonsLeft), c.Stars);
    }
}

TEST(StarThresholdsTest, LevelWithoutCountsTakesATenthAndAFifthOfItsSummonsRoundedUp) {
    struct Case {
        const char* Name;
        int CreateNumber;
        StarThresholds Expected;
    };
    const Case cases[] = {
        {"no summons", 0, {1, 1}},
        {"one summons", 1, {1, 1}},
        {"five", 5, {1, 1}},
        {"six", 6, {1, 2}},
        {"ten", 10, {1, 2}},
        {"eleven", 11, {2, 3}},
        {"thirty", 30, {3, 6}},
        {"forty-five", 45, {5, 9}},
        {"a hundred and fifty", 150, {15, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StarThresholds::FromCreateNumber(c.CreateNumber), c.Expected);
        // The same default must come out through a level that has no counts of its own: 11 summons
        // give 1.1 and 2.2, rounded up to {2, 3}.
        LevelData level;
        level.CreateNumber = c.CreateNumber;
        EXPECT_EQ(level.GetStarThresholds(), c.Expected);
    }
}

TEST(StarThresholdsTest, ALevelsOwnCountsWinOverTheDefault) {
    LevelData level;
    level.CreateNumber = 45;
    level.StarSummons = StarThresholds{2, 3};
    EXPECT_EQ(level.GetStarThresholds(), (StarThresholds{2, 3}));
    // With the default for 45 summons, {5, 9}, 3 left would earn one star.
    EXPECT_EQ(level.GetStarThresholds().StarsFor(3), 3);
}

}  // namespace
