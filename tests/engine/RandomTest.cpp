/*
 * Checks the engine's random generator for repeatable draws, for the bounds of its integer and
 * float ranges, and for the link between a world's seed and engine::Rng(). All the seeds are
 * fixed, so a run gives the same draws each time.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/Random.h"
#include "engine/World.h"

namespace {

TEST(RandomTest, SameSeedGivesSameDraws) {
    engine::Random a(42);
    engine::Random b(42);
    engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Single draws may agree by chance under different seeds, so one difference in 100 is
        // enough.
        differs = differs || x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndCoversTheRest) {
    engine::Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) {
        const int x = random.Range(-2, 4);
        ASSERT_GE(x, -2);
        ASSERT_LT(x, 4);
        ++seen[x];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [value, count] : seen) {
        // 6000 draws over the six values -2 to 3 should give about 1000 each; 150 either way is
        // allowed.
        EXPECT_NEAR(count, 1000, 150) << value;
    }
    EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its lower bound";
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, FloatsStayInTheHalfOpenUnitRange) {
    engine::Random random(9);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(RandomTest, WorldGeneratorIsTheCurrentWorldsSeededOne) {
    engine::WorldSettings settings;
    settings.Seed = 11;
    engine::World first(settings);
    // The first draw must match that of a new generator with the same seed, so creating the world
    // may not use up any draws.
    const auto drawn = engine::Rng().Next128();
    engine::Random same(11);
    EXPECT_EQ(drawn, same.Next128());
}

}  // namespace
