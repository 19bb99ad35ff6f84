/*
 * Checks that waits from WaitForSecondCache are cached by exact duration, can be shared between
 * routines, and end on the expected frame. Routines start on a host component, and stepping the
 * world moves time on until the routine raises a flag. Frame numbers act as the clock, so the
 * expected values follow from the step length. The cache is reached through static calls and is
 * emptied when a world ends, which is why the tests can expect exact entry counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "foundation/WaitForSecondCache.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Checked at compile time: the named waits are const, so sharing one cannot change its duration,
// and the game-time and real-time kinds are distinct types.
static_assert(
    std::is_same_v<decltype(WaitForSecondCache::WAIT_TIME_EIGHT), const engine::WaitForSeconds>);
static_assert(std::is_same_v<decltype(WaitForSecondCache::WAIT_REAL_THREE),
                             const engine::WaitForSecondsRealtime>);

// Hosts routines in the tests.
class Host final : public engine::Component {};

class WaitForSecondCacheTest : public ::testing::Test {
protected:
    engine::World world;
    // Must stay below `world`: members are initialised in declaration order, and this reference
    // points to a component made through that world.
    Host& host = world.CreateObject("Host").AddComponent<Host>();

    // Steps frames until `done` or `limit` frames; the frame on which it became true, else -1.
    int64_t StepUntil(const bool& done, int limit) {
        // `done` is a reference, so a routine resumed inside Step can end the loop. The result is
        // the world's total frame count, not the number of steps taken here, so a second call
        // continues from the first one's frame.
        for (int i = 0; i < limit && !done; ++i) {
            world.Step(kFrame);
        }
        return done ? world.GetTime().FrameCount : -1;
    }
};

TEST_F(WaitForSecondCacheTest, SameDurationGivesSameWaitAndNextFloatAnother) {
    const engine::WaitForSeconds& first = WaitForSecondCache::GetWFSCache(0.3f);
    const engine::WaitForSeconds& again = WaitForSecondCache::GetWFSCache(0.3f);
    // The closest float above 0.3f. A cache that rounded its keys or compared them with a
    // tolerance would merge the two durations.
    const float nextFloat = std::nextafter(0.3f, 1.0f);
    const engine::WaitForSeconds& neighbour = WaitForSecondCache::GetWFSCache(nextFloat);

    EXPECT_EQ(&first, &again);
    EXPECT_NE(&first, &neighbour);
    EXPECT_EQ(first.Seconds, 0.3f);
    EXPECT_EQ(neighbour.Seconds, nextFloat);
    // Three lookups leave two entries, because the repeated 0.3f reuses the first.
    EXPECT_EQ(WaitForSecondCache::CachedCount(), 2u);
}

TEST_F(WaitForSecondCacheTest, NamedWaitsAreNotEnteredInTheCache) {
    const engine::WaitForSeconds& half = WaitForSecondCache::GetWFSCache(0.5f);
    // Equal durations, yet different objects: the lookup does not hand out the named constant, and
    // the single entry counted below is the one made for 0.5f.
    EXPECT_NE(&half, &WaitForSecondCache::WAIT_TIME_HAFT);
    EXPECT_EQ(half.Seconds, WaitForSecondCache::WAIT_TIME_HAFT.Seconds);
    EXPECT_EQ(WaitForSecondCache::CachedCount(), 1u);
}

TEST_F(WaitForSecondCacheTest, NamedWaitsHoldTheirDurations) {
    struct Case {
        const char* Name;
        float Seconds;
        float Expected;
    };
    using C = WaitForSecondCache;
    const Case cases[] = {
        {"WAIT_TIME_MIN", C::WAIT_TIME_MIN.Seconds, 0.05f},
        {"WAIT_TIME_ZERO_POINT_ONE", C::WAIT_TIME_ZERO_POINT_ONE.Seconds, 0.1f},
        {"WAIT_TIME_QUARTER", C::WAIT_TIME_QUARTER.Seconds, 0.25f},
        {"WAIT_TIME_ZERO_POINT_THIRTY_FIVE", C::WAIT_TIME_ZERO_POINT_THIRTY_FIVE.Seconds, 0.35f},
        {"WAIT_TIME_HAFT", C::WAIT_TIME_HAFT.Seconds, 0.5f},
        {"WAIT_TIME_ONE", C::WAIT_TIME_ONE.Seconds, 1.0f},
        {"WAIT_TIME_ONE_POINT_FIVE", C::WAIT_TIME_ONE_POINT_FIVE.Seconds, 1.5f},
        {"WAIT_TIME_TWO", C::WAIT_TIME_TWO.Seconds, 2.0f},
        {"WAIT_TIME_THREE", C::WAIT_TIME_THREE.Seconds, 3.0f},
        {"WAIT_TIME_FOUR", C::WAIT_TIME_FOUR.Seconds, 4.0f},
        {"WAIT_TIME_FIVE", C::WAIT_TIME_FIVE.Seconds, 5.0f},
        {"WAIT_TIME_EIGHT", C::WAIT_TIME_EIGHT.Seconds, 8.0f},
        {"WAIT_REAL_ZERO_POINT_ONE", C::WAIT_REAL_ZERO_POINT_ONE.Seconds, 0.1f},
        {"WAIT_REAL_TWO", C::WAIT_REAL_TWO.Seconds, 2.0f},
        {"WAIT_REAL_ONE", C::WAIT_REAL_ONE.Seconds, 1.0f},
        {"WAIT_REAL_THREE", C::WAIT_REAL_THREE.Seconds, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Seconds, c.Expected);
    }
}

// Awaits one (shared) wait object, then raises `done`.
template <class Wait>
engine::Routine AwaitOnce(const Wait& wait, bool& done) {
    // Both parameters are references, and the coroutine stores them as such. The wait object and
    // the flag must therefore outlive the routine; a temporary wait would dangle once the routine
    // is suspended.
    co_await wait;
    done = true;
}

TEST_F(WaitForSecondCacheTest, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    struct Case {
        const char* Name;
        std::function<engine::Routine(bool&)> Start;
        float TimeScale;
        int64_t ExpectedFrame;  // -1: still waiting after the frame limit
    };
    // Game waits need duration / (scale / 60) frames: 0.3 s at scale 0.5 takes 0.3 * 120 = 36.
    // Real waits ignore the scale, so one second is 60 frames even at scale 0, where a game wait
    // makes no progress.
    const Case cases[] = {
        {"one game second at scale 1",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::WAIT_TIME_ONE, d); }, 1.0f, 60},
        {"one game second at scale 0.5",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::WAIT_TIME_ONE, d); }, 0.5f, 120},
        {"one game second at scale 0",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::WAIT_TIME_ONE, d); }, 0.0f, -1},
        {"cached 0.3 s at scale 0.5",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::GetWFSCache(0.3f), d); }, 0.5f, 36},
        {"cached 0.3 s at scale 0",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::GetWFSCache(0.3f), d); }, 0.0f, -1},
        {"one real second at scale 0.5",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::WAIT_REAL_ONE, d); }, 0.5f, 60},
        {"one real second at scale 0",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::WAIT_REAL_ONE, d); }, 0.0f, 60},
        {"0.1 real second at scale 0",
         [](bool& d) { return AwaitOnce(WaitForSecondCache::WAIT_REAL_ZERO_POINT_ONE, d); }, 0.0f,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new world for each case starts the frame count afresh and keeps one case's time scale
        // out of the next.
        engine::World local;
        Host& localHost = local.CreateObject("Host").AddComponent<Host>();
        local.GetTime().TimeScale = c.TimeScale;
        bool done = false;
        localHost.StartRoutine(c.Start(done));
        // The limit of 600 is well above the longest finite case, 120 frames, so reaching it means
        // that the wait is not going to end.
        for (int i = 0; i < 600 && !done; ++i) {
            local.Step(kFrame);
        }
        const int64_t frame = done ? local.GetTime().FrameCount : -1;
        EXPECT_EQ(frame, c.ExpectedFrame);
    }
}

TEST_F(WaitForSecondCacheTest, OneWaitServesManyRoutinesAtOnce) {
    bool early = false;
    bool late = false;
    host.StartRoutine(AwaitOnce(WaitForSecondCache::WAIT_TIME_QUARTER, early));
    // The long step counts as one frame. That is why the expected frames are 1 + 10 = 11 and 1 +
    // 15 = 16.
    world.Step(kFrame * 5);  // 5 frames' worth in one step: the later routine starts at 1/12 s
    host.StartRoutine(AwaitOnce(WaitForSecondCache::WAIT_TIME_QUARTER, late));

    // The first wait ends at 0.25 s (10 more frames), the second at 1/12 + 0.25 s (15 frames).
    EXPECT_EQ(StepUntil(early, 100), 11);
    // Both routines await the same object, so the end of the first wait must not release the
    // second.
    EXPECT_FALSE(late);
    EXPECT_EQ(StepUntil(late, 100), 16);
}

// Uses no fixture, since the fixture's own world would be alive alongside the two made here and
// blur which world's end empties the cache.
TEST(WaitForSecondCacheWorldTest, CacheIsEmptiedWithTheWorld) {
    {
        engine::World first;
        static_cast<void>(WaitForSecondCache::GetWFSCache(0.7f));
        static_cast<void>(WaitForSecondCache::GetWFSCache(0.8f));
        EXPECT_EQ(WaitForSecondCache::CachedCount(), 2u);
    }
    EXPECT_EQ(WaitForSecondCache::CachedCount(), 0u);

    engine::World second;
    static_cast<void>(WaitForSecondCache::GetWFSCache(0.7f));
    // One entry, not two: 0.7f was entered again and nothing of the first world's 0.8f came back.
    EXPECT_EQ(WaitForSecondCache::CachedCount(), 1u);
}

}  // namespace
