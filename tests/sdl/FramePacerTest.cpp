#include <gtest/gtest.h>

#include "engine/sdl/FramePacer.h"

namespace {

using engine::sdl::FramePacer;

TEST(FramePacerTest, SleepsWhatIsLeftOfTheFrame) {
    struct Case {
        const char* Name;
        double Elapsed;
        int Target;
        uint32_t Expected;
    } cases[] = {
        {"a frame that took no time", 0.0, 60, 16},
        {"five milliseconds into a sixtieth", 0.005, 60, 11},
        {"a frame that ran over", 0.02, 60, 0},
        {"exactly on time", 1.0 / 30.0, 30, 0},
        {"thirty frames a second", 0.01, 30, 23},
        {"no target: as fast as it can", 0.0, -1, 0},
        {"a zero target", 0.0, 0, 0},
        {"a clock that went backwards", -1.0, 60, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FramePacer::RemainingMilliseconds(c.Elapsed, c.Target), c.Expected);
    }
}

TEST(FramePacerTest, AStallCountsAsAtMostATenthOfASecond) {
    struct Case {
        double Seconds;
        float Expected;
    } cases[] = {{0.0, 0.0f}, {0.016, 0.016f}, {0.1, 0.1f},
                 {0.5, 0.1f}, {30.0, 0.1f},    {-0.1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seconds);
        EXPECT_FLOAT_EQ(FramePacer::ClampFrameSeconds(c.Seconds), c.Expected);
    }
}

}  // namespace
